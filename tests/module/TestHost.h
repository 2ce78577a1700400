/*
 * Implements host-side interfaces with just enough behaviour for tests to step and inspect them. A
 * plug-in asks HostContext for a run loop or a message; the loop keeps timer handlers until tick()
 * calls them, and a message carries its attributes to RecordingPeer, which copies them. Ownership
 * differs by type: HostContext and Message delete themselves when their count reaches zero, while
 * FakeRunLoop and RecordingPeer only count and belong to the test. Attributes lives inside its
 * message and does not count at all.
 */
#pragma once
// Small stand-ins for what a host hands a plug-in: a run loop whose timers a test steps by hand, and a
// host context with a chosen name that allocates messages and may offer that run loop.
#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <atomic>
#include <string>
#include <vector>

namespace TestHost {

using namespace Steinberg;

// Names and labels a plug-in reports in UTF-16, as plain text for comparisons (the tests use ASCII only).
inline std::string ascii(const char16* text)
{
    std::string out;
    // Runs to the first zero unit, so the text must be non-null and terminated.
    for (; *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

// What each stand-in here answers: its one interface and FUnknown, nothing else.
template <class Interface>
tresult answerOneInterface(Interface* self, const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, Interface::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        // The caller receives a reference of its own and has to release it; on a mismatch it gets
        // a null pointer instead.
        self->addRef();
        *obj = self;
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

class FakeRunLoop : public Linux::IRunLoop
{
public:
    // Each entry owns one reference to its handler, taken in registerTimer and given back on
    // unregistering or when the loop is destroyed.
    struct Registration
    {
        Linux::ITimerHandler* handler;
        Linux::TimerInterval interval;
    };

    ~FakeRunLoop()
    {
        for (Registration& r : timers)
            r.handler->release();
    }

    tresult PLUGIN_API registerEventHandler(Linux::IEventHandler*, Linux::FileDescriptor) override { return kResultOk; }
    tresult PLUGIN_API unregisterEventHandler(Linux::IEventHandler*) override { return kResultOk; }

    tresult PLUGIN_API registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval ms) override
    {
        if (!handler)
            return kInvalidArgument;
        // There is no check for duplicates: a handler registered twice gets two entries and two
        // calls for each tick.
        handler->addRef();
        timers.push_back({handler, ms});
        return kResultOk;
    }

    tresult PLUGIN_API unregisterTimer(Linux::ITimerHandler* handler) override
    {
        // Counted before the lookup, so an attempt made during the callback shows up even if the
        // handler is not registered.
        if (handler == runningHandler)
            ++unregisteredInsideOwnCallback;
        auto found = std::find_if(timers.begin(), timers.end(),
                                  [handler](const Registration& r) { return r.handler == handler; });
        if (found == timers.end())
            return kInvalidArgument;
        // The release has to come before the erase, which invalidates the iterator. Only the first
        // matching entry goes.
        found->handler->release();
        timers.erase(found);
        return kResultOk;
    }

    // One period of every registered timer, as a host's loop would run them.
    void tick()
    {
        // Works on a copy because a callback may register or unregister timers and so change the
        // list. The extra reference keeps each handler alive until its turn, so one unregistered
        // by an earlier callback in the same tick is still called once. Intervals play no part.
        std::vector<Linux::ITimerHandler*> due;
        for (Registration& r : timers) {
            r.handler->addRef();
            due.push_back(r.handler);
        }
        for (Linux::ITimerHandler* handler : due) {
            runningHandler = handler;
            handler->onTimer();
            runningHandler = nullptr;
            handler->release();
        }
    }

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        return answerOneInterface<Linux::IRunLoop>(this, iid, obj);
    }
    uint32 PLUGIN_API addRef() override { return ++refCount; }
    // Reaching zero deletes nothing, so tests can place the loop on the stack and compare refCount
    // with its starting value of 1.
    uint32 PLUGIN_API release() override { return --refCount; } // owned by the test

    std::vector<Registration> timers;
    int unregisteredInsideOwnCallback = 0;
    std::atomic<uint32> refCount {1};

private:
    // Null outside tick(), so unregistering between ticks is not counted.
    Linux::ITimerHandler* runningHandler = nullptr;
};

// Messages as a host allocates them (the SDK's sample attribute list loses empty binary values).
class Attributes : public Vst::IAttributeList
{
public:
    // Numbers go into the same map as binary values, as raw bytes without a type. A float read
    // back as an int therefore succeeds, since both take 8 bytes.
    tresult PLUGIN_API setInt(AttrID id, int64 value) override { return set(id, &value, sizeof(value)); }
    tresult PLUGIN_API getInt(AttrID id, int64& value) override { return get(id, &value, sizeof(value)); }
    tresult PLUGIN_API setFloat(AttrID id, double value) override { return set(id, &value, sizeof(value)); }
    tresult PLUGIN_API getFloat(AttrID id, double& value) override { return get(id, &value, sizeof(value)); }
    tresult PLUGIN_API setString(AttrID, const Vst::TChar*) override { return kNotImplemented; }
    tresult PLUGIN_API getString(AttrID, Vst::TChar*, uint32) override { return kNotImplemented; }
    tresult PLUGIN_API setBinary(AttrID id, const void* data, uint32 size) override { return set(id, data, size); }
    tresult PLUGIN_API getBinary(AttrID id, const void*& data, uint32& size) override
    {
        auto found = values.find(id ? id : "");
        if (found == values.end())
            return kResultFalse;
        // Hands out a pointer into the stored vector, not a copy. It holds until the same id is
        // set again or the message is destroyed. An empty value still counts as found, with size
        // 0.
        data = found->second.data();
        size = static_cast<uint32>(found->second.size());
        return kResultOk;
    }

    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; } // owned by its message
    uint32 PLUGIN_API release() override { return 1; }

private:
    tresult set(AttrID id, const void* data, uint32 size)
    {
        if (!id)
            return kInvalidArgument;
        const char* bytes = static_cast<const char*>(data);
        // Copies the bytes and replaces any earlier value under this id, so the caller's buffer is
        // free afterwards.
        values[id].assign(bytes, bytes + size);
        return kResultOk;
    }
    tresult get(AttrID id, void* out, uint32 size)
    {
        auto found = values.find(id ? id : "");
        // The size must match exactly: a 4-byte binary value read through getInt fails and leaves
        // the output unchanged.
        if (found == values.end() || found->second.size() != size)
            return kResultFalse;
        std::memcpy(out, found->second.data(), size);
        return kResultOk;
    }
    std::map<std::string, std::vector<char>> values;
};

class Message : public Vst::IMessage
{
public:
    virtual ~Message() = default;
    const char* PLUGIN_API getMessageID() override { return id.c_str(); }
    void PLUGIN_API setMessageID(const char* messageId) override { id = messageId ? messageId : ""; }
    // No reference is added; the list is a member and is valid only as long as the message.
    Vst::IAttributeList* PLUGIN_API getAttributes() override { return &attributes; }

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        return answerOneInterface<Vst::IMessage>(this, iid, obj);
    }
    uint32 PLUGIN_API addRef() override { return ++refCount; }
    uint32 PLUGIN_API release() override
    {
        // Kept in a local because the member no longer exists after the delete.
        const uint32 remaining = --refCount;
        if (remaining == 0)
            delete this;
        return remaining;
    }

private:
    std::string id;
    Attributes attributes;
    std::atomic<uint32> refCount {1};
};

// A host context with a name of the test's choosing; offers `runLoop` when one is given.
class HostContext : public Vst::HostApplication
{
public:
    // The run loop is borrowed without a reference, so it must outlive the context.
    explicit HostContext(std::string name, FakeRunLoop* runLoop = nullptr) : name(std::move(name)), runLoop(runLoop) {}

    tresult PLUGIN_API getName(Vst::String128 out) override
    {
        UString(out, 128).fromAscii(name.c_str());
        return kResultOk;
    }

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        // The reference is counted on the loop, not on the context, so the caller releases the
        // loop.
        if (runLoop && FUnknownPrivate::iidEqual(iid, Linux::IRunLoop::iid))
            return runLoop->queryInterface(iid, obj);
        return Vst::HostApplication::queryInterface(iid, obj);
    }

    tresult PLUGIN_API createInstance(TUID cid, TUID iid, void** obj) override
    {
        // Both ids must name IMessage. The new message starts with a count of 1, which belongs to
        // the caller; other requests go to the SDK class.
        if (FUnknownPrivate::iidEqual(cid, Vst::IMessage::iid) && FUnknownPrivate::iidEqual(iid, Vst::IMessage::iid)) {
            *obj = static_cast<Vst::IMessage*>(new Message());
            return kResultOk;
        }
        return Vst::HostApplication::createInstance(cid, iid, obj);
    }

    // The SDK's host application never frees itself; this one is counted like any host object.
    uint32 PLUGIN_API addRef() override { return ++refCount; }
    uint32 PLUGIN_API release() override
    {
        const uint32 remaining = --refCount;
        if (remaining == 0)
            delete this;
        return remaining;
    }

private:
    std::string name;
    FakeRunLoop* runLoop;
    std::atomic<uint32> refCount {1};
};

} // namespace TestHost

namespace TestHost {

// The controller's side of a connection, as far as a processor can tell: records every message.
class RecordingPeer : public Steinberg::Vst::IConnectionPoint
{
public:
    // Holds copies only, so it can be inspected after the message has been released.
    struct Received
    {
        std::string id;
        std::string attribute;
        std::vector<char> payload;
    };

    Steinberg::tresult PLUGIN_API connect(IConnectionPoint*) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API disconnect(IConnectionPoint*) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* message) override
    {
        Received r;
        r.id = message->getMessageID() ? message->getMessageID() : "";
        // Looks for these names only. If a message carries several, the last one in this list
        // wins; with none, attribute and payload stay empty.
        for (const char* name : {"AudioData", "AudioData2", "UpdateSequencer", "TimeBase"}) {
            const void* data = nullptr;
            Steinberg::uint32 size = 0;
            if (message->getAttributes() &&
                message->getAttributes()->getBinary(name, data, size) == Steinberg::kResultOk) {
                r.attribute = name;
                // Copied during the call, because the data pointer refers to storage owned by the
                // message.
                r.payload.assign(static_cast<const char*>(data), static_cast<const char*>(data) + size);
            }
        }
        received.push_back(std::move(r));
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        return answerOneInterface<IConnectionPoint>(this, iid, obj);
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return ++refCount; }
    Steinberg::uint32 PLUGIN_API release() override { return --refCount; } // owned by the test

    std::vector<Received> received;
    std::atomic<Steinberg::uint32> refCount {1};
};

} // namespace TestHost
