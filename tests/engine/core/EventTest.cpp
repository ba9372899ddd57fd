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

TEST(EventTest, HandlerRemovedDuringRaiseIsNotCalledLaterInIt) {
    // The first handler frees a plain listener that unsubscribes in its destructor; calling it would touch
    // freed memory.
    struct Unsubscriber {
        engine::Event<int>* event;
        std::vector<std::string>* calls;
        ~Unsubscriber() { event->Remove(this, &Unsubscriber::OnValue); }
        void OnValue(int v) { calls->push_back("freed:" + std::to_string(v)); }
    };
    std::vector<std::string> calls;
    engine::Event<int> event;
    auto victim = std::make_unique<Unsubscriber>(Unsubscriber{&event, &calls});
    struct Killer {
        std::unique_ptr<Unsubscriber>* victim;
        std::vector<std::string>* calls;
        void OnValue(int v) {
            calls->push_back("killer:" + std::to_string(v));
            victim->reset();
        }
    } killer{&victim, &calls};
    Listener later{&calls, "later"};
    event.Add(&killer, &Killer::OnValue);
    event.Add(victim.get(), &Unsubscriber::OnValue);
    event.Add(&later, &Listener::OnValue);
    int owner = 0;
    event.AddCallback(&owner, [&](int v) { calls.push_back("callback:" + std::to_string(v)); });
    struct ClearAll {
        engine::Event<int>* event;
        int* owner;
        void OnValue(int) { event->RemoveAll(owner); }
    } clearer{&event, &owner};
    event.Add(&clearer, &ClearAll::OnValue);
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"killer:1", "later:1", "callback:1"}));
}

TEST(EventTest, HandlersRemovedOrClearedByAnEarlierHandlerAreSkipped) {
    std::vector<std::string> calls;
    engine::Event<int> event;
    Listener b{&calls, "b"};
    int owner = 0;
    struct Remover {
        engine::Event<int>* event;
        Listener* b;
        int* owner;
        bool clear;
        void OnValue(int) {
            if (clear) {
                event->Clear();
            } else {
                event->Remove(b, &Listener::OnValue);
                event->RemoveAll(owner);
            }
        }
    };
    for (const bool clear : {false, true}) {
        calls.clear();
        event.Clear();
        Remover remover{&event, &b, &owner, clear};
        event.Add(&remover, &Remover::OnValue);
        event.Add(&b, &Listener::OnValue);
        event.AddCallback(&owner, [&](int) { calls.push_back("callback"); });
        event.Raise(1);
        EXPECT_TRUE(calls.empty()) << (clear ? "Clear" : "Remove");
    }
}

TEST(EventTest, EntriesOfDeadOwnersArePruned) {
    int hits = 0;
    engine::Event<int> event;
    Mortal kept{std::make_shared<int>(0), &hits};
    Mortal gone{std::make_shared<int>(0), &hits};
    event.Add(&kept, &Mortal::OnValue);
    event.Add(&gone, &Mortal::OnValue);
    gone.life.reset();
    EXPECT_EQ(event.Count(), 2u);
    event.Raise(1);
    EXPECT_EQ(event.Count(), 1u);
    EXPECT_EQ(hits, 1);
}

TEST(EventTest, AnOwnerWhoseLifeWasNeverSetIsRefused) {
    engine::ScopedLogCapture log;
    int hits = 0;
    Mortal unowned{nullptr, &hits};
    engine::Event<int> event;
    event.Add(&unowned, &Mortal::OnValue);
    EXPECT_EQ(event.Count(), 0u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "does not own yet"));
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
