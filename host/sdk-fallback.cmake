# Stand-in for the SDK library until the sdk/ layer provides the `vst3sdk` target.
set(VST3_SDK_DIR /usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK)
if(NOT EXISTS ${VST3_SDK_DIR}/pluginterfaces/base/funknown.h)
  message(FATAL_ERROR "VST 3 SDK not found at ${VST3_SDK_DIR}: install the Debian package juce-modules-source-data")
endif()
file(GLOB_RECURSE _sdk_sources
  ${VST3_SDK_DIR}/pluginterfaces/*.cpp
  ${VST3_SDK_DIR}/base/*.cpp
  ${VST3_SDK_DIR}/public.sdk/*.cpp)
add_library(vst3sdk STATIC ${_sdk_sources} ${CMAKE_CURRENT_SOURCE_DIR}/sdk-fallback-iids.cpp)
target_include_directories(vst3sdk SYSTEM PUBLIC ${VST3_SDK_DIR})
target_compile_definitions(vst3sdk PUBLIC RELEASE=1)
target_compile_options(vst3sdk PRIVATE -w)
find_package(Threads REQUIRED)
target_link_libraries(vst3sdk PUBLIC Threads::Threads)
