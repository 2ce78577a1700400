// Renders blocks of one benchmark scene once it is steady, without a clock: for counting the instructions a
// block costs (scripts/instruction-counts runs it under callgrind).
//
//   ondrel3-plugin-blocks <default|lanes|freeze|silent|automation> <frames per block> <blocks>
#include "HostedPlugin.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>

namespace {

std::optional<Scene> sceneNamed(const char* name)
{
    const struct
    {
        const char* name;
        Scene scene;
    } scenes[] = {{"default", Scene::Default},
                  {"lanes", Scene::FiveActiveLanes},
                  {"freeze", Scene::Freeze},
                  {"silent", Scene::SilentTail},
                  {"automation", Scene::Automation}};
    for (const auto& known : scenes)
        if (std::strcmp(name, known.name) == 0)
            return known.scene;
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Scene> scene = argc == 4 ? sceneNamed(argv[1]) : std::nullopt;
    const long block = argc == 4 ? std::strtol(argv[2], nullptr, 10) : 0;
    const long blocks = argc == 4 ? std::strtol(argv[3], nullptr, 10) : -1;
    if (!scene || block < 1 || block > 4096 || blocks < 0) {
        std::cerr << "usage: ondrel3-plugin-blocks <default|lanes|freeze|silent|automation> <frames per block, 1-4096> "
                     "<blocks>\n";
        return 2;
    }
    HostedPlugin host(static_cast<int32_t>(block));
    host.enter(*scene);
    for (long i = 0; i < blocks; ++i) {
        host.process();
        if (host.drainDue())
            host.drain();
    }
    return 0;
}
