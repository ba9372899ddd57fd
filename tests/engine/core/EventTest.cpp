#include "engine/core/Event.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void OnValue(int v) { calls->push_back(name + ":" + std::to_string(v)); }
    void OnOther(int v) { calls->push_back(name + "/other:" + std::to_string(v)); }
};

struct Mortal {
    std::shared_ptr<int> life = std::make_shared<int>(0);
    int* hits;
    std::weak_ptr<const void> LifeToken() const { return life; }
    void OnValue(int) { ++*hits; }
};

TEST(EventTest, RaisesInOrderWithDuplicatesAndRemovesLastOccurrence) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    engine::Event<int> event;
    event.Raise(0); // empty: nothing happens
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue);
    event.Add(&a, &Listener::OnOther);
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "a:1", "a/other:1"}));

    calls.clear();
    EXPECT_TRUE(event.Remove(&a, &Listener::OnValue)); // the second "a" goes, the first stays
    EXPECT_FALSE(event.Remove(&b, &Listener::OnOther));
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "b:2", "a/other:2"}));
}

TEST(EventTest, RemovalDuringRaiseActsOnTheNextRaise) {
    std::vector<std::string> calls;
    engine::Event<int> event;
    Listener b{&calls, "b"};
    struct SelfRemover {
        engine::Event<int>* event;
        std::vector<std::string>* calls;
        void OnValue(int v) {
            calls->push_back("self:" + std::to_string(v));
            event->Remove(this, &SelfRemover::OnValue);
        }
    } self{&event, &calls};
    event.Add(&self, &SelfRemover::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"self:1", "b:1", "b:2"}));
}

TEST(EventTest, SkipsHandlersOfDeadOwners) {
    int hits = 0;
    Mortal m{std::make_shared<int>(0), &hits};
    engine::Event<int> event;
    event.Add(&m, &Mortal::OnValue);
    event.Raise(1);
    m.life.reset();
    event.Raise(2);
    EXPECT_EQ(hits, 1);
}

TEST(EventTest, CallbacksAreRemovedByOwner) {
    int hits = 0;
    int owner = 0;
    engine::Event<> event;
    event.AddCallback(&owner, [&] { ++hits; });
    event.AddCallback(&owner, [&] { ++hits; });
    event.Raise();
    EXPECT_EQ(event.RemoveAll(&owner), 2u);
    event.Raise();
    EXPECT_EQ(hits, 2);
}

TEST(FormatTest, FillsIndexedPlaceholders) {
    struct Case {
        std::string expected, actual;
    } cases[] = {
        {"Can't have two instances of QPlayer", engine::Format("Can't have two instances of {0}", "QPlayer")},
        {"3/10", engine::Format("{0}/{1}", 3, 10)},
        {"b a b", engine::Format("{1} {0} {1}", "a", "b")},
        {"{x} {5} {0", engine::Format("{{x}} {5} {0", 1)},
        {"True", engine::Format("{0}", true)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, c.actual);
    }
}

TEST(LogTest, CaptureSeesLevelsAndText) {
    engine::ScopedLogCapture capture;
    engine::Log::Warning("missing resource: Blocks/Desert");
    engine::Log::Error("bad record");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Blocks/Desert"));
    EXPECT_FALSE(capture.Contains(engine::LogLevel::Error, "Blocks/Desert"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
}

} // namespace
