/*
 * Checks that two kinds of forwarder pass collision and trigger callbacks on to a list of listener
 * objects. Recorders on those objects append what they hear to one vector owned by the fixture, so
 * its order is the order of delivery. Most tests call the forwarder's callbacks directly, by way
 * of a table of the six contact kinds, and one lets the physics step produce them. The typed tests
 * run the same list rules, such as order, duplicates, removal and destruction during a send,
 * against both forwarders.
 */
#include "toolkit/physics/ColliderEventListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/testing/WorldFixture.h"
#include "toolkit/physics/ColliderEvent.h"
#include "toolkit/physics/ColliderEventListener2.h"
#include "toolkit/physics/ToolkitPhysicsClasses.h"

using namespace engine;

namespace {

// One delivered message: the name of the object that received it, the handler that ran, and the
// argument, which is kept as a Value because its content differs between contact kinds and
// forwarders.
struct Heard {
    std::string who;
    std::string message;
    Value arg;
};

// Points at the running fixture's vector, since recorders are created by the engine and get no
// reference to the fixture. Record uses it unchecked, so messages may arrive only while a fixture
// is alive.
std::vector<Heard>* g_heard = nullptr;

// A listener that records every contact message it gets.
class ContactRecorder : public Behaviour {
public:
    void Record(const std::string& message, const Value& v) {
        g_heard->push_back({gameObject()->name(), message, v});
    }
    void CollisionEnter(const Value& v) { Record("OnCollisionEnter", v); }
    void CollisionStay(const Value& v) { Record("OnCollisionStay", v); }
    void CollisionExit(const Value& v) { Record("OnCollisionExit", v); }
    void TriggerEnter(const Value& v) {
        Record("OnTriggerEnter", v);
        // The hook runs after the entry is stored, so a receiver that removes a listener or
        // destroys the forwarder still shows up in the record itself. Only the trigger-enter
        // handler calls it.
        if (onTrigger)
            onTrigger();
    }
    void TriggerStay(const Value& v) { Record("OnTriggerStay", v); }
    void TriggerExit(const Value& v) { Record("OnTriggerExit", v); }
    std::function<void()> onTrigger;

    static void describe(ClassBuilder<ContactRecorder>& b) {
        b.Handler("OnCollisionEnter", &ContactRecorder::CollisionEnter)
            .Handler("OnCollisionStay", &ContactRecorder::CollisionStay)
            .Handler("OnCollisionExit", &ContactRecorder::CollisionExit)
            .Handler("OnTriggerEnter", &ContactRecorder::TriggerEnter)
            .Handler("OnTriggerStay", &ContactRecorder::TriggerStay)
            .Handler("OnTriggerExit", &ContactRecorder::TriggerExit);
    }
};

class ColliderEventListenerTest : public WorldTest {
protected:
    ColliderEventListenerTest() {
        // Both registrations come before the tests add these components to objects.
        RegisterToolkitPhysicsClasses();
        ClassRegistry::Register<ContactRecorder, Behaviour>("ContactRecorder");
        g_heard = &heard;
        source = GameObject::Create("Source");
        other = GameObject::Create("Other")->AddComponent<SphereCollider>();
    }
    // The vector dies with this fixture, before the base class is torn down, so the pointer is
    // cleared first and cannot dangle.
    ~ColliderEventListenerTest() override { g_heard = nullptr; }

    GameObject* MakeListener(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<ContactRecorder>();
        return go;
    }
    // Reduces the record to receiver names in order of delivery, with repeats kept, so a test can
    // compare the whole walk over the list at once.
    std::vector<std::string> Who() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.who);
        return out;
    }

    std::vector<Heard> heard;
    GameObject* source = nullptr;
    Collider* other = nullptr;
};

// Each engine callback, called on the forwarder, reaches the listener under its own name.
struct Contact {
    const char* message;
    // Takes both possible arguments so that all rows share one signature, and each row ignores the
    // one it does not need. Calling through Component lets the same table drive either forwarder.
    void (*fire)(Component*, Collider*, const Collision&);
    bool trigger;
};
// The order of the rows matters to the last test, which fires them in turn and expects the
// callbacks in the same sequence.
const Contact kContacts[] = {
    {"OnCollisionEnter", [](Component* c, Collider*, const Collision& k) { c->OnCollisionEnter(k); }, false},
    {"OnCollisionStay", [](Component* c, Collider*, const Collision& k) { c->OnCollisionStay(k); }, false},
    {"OnCollisionExit", [](Component* c, Collider*, const Collision& k) { c->OnCollisionExit(k); }, false},
    {"OnTriggerEnter", [](Component* c, Collider* o, const Collision&) { c->OnTriggerEnter(o); }, true},
    {"OnTriggerStay", [](Component* c, Collider* o, const Collision&) { c->OnTriggerStay(o); }, true},
    {"OnTriggerExit", [](Component* c, Collider* o, const Collision&) { c->OnTriggerExit(o); }, true},
};

TEST_F(ColliderEventListenerTest, PlainForwarderSendsEachContactKindWithItsArgument) {
    auto* forwarder = source->AddComponent<ColliderEventListener>();
    forwarder->AddEventListener(MakeListener("L"));
    const Collision collision(other, Vector3(1, 2, 3), {});
    for (const Contact& c : kContacts) {
        SCOPED_TRACE(c.message);
        // Cleared for each row, so the size check counts the deliveries of this contact alone.
        heard.clear();
        c.fire(forwarder, other, collision);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].message, c.message);
        if (c.trigger) {
            // A trigger contact carries the other collider itself, while a collision arrives as a
            // Collision record that still holds its collider and velocity.
            EXPECT_EQ(heard[0].arg.As<Collider>(), other);
        } else {
            auto rec = heard[0].arg.AsRecord<Collision>();
            ASSERT_NE(rec, nullptr);
            EXPECT_EQ(rec->collider(), other);
            EXPECT_EQ(rec->relativeVelocity(), Vector3(1, 2, 3));
        }
    }
}

TEST_F(ColliderEventListenerTest, RecordForwarderSharesOneEventPerContact) {
    auto* forwarder = source->AddComponent<ColliderEventListener2>();
    forwarder->AddEventListener(MakeListener("A"));
    forwarder->AddEventListener(MakeListener("B"));
    const Collision collision(other, Vector3(0, -4, 0), {});
    for (const Contact& c : kContacts) {
        SCOPED_TRACE(c.message);
        heard.clear();
        c.fire(forwarder, other, collision);
        ASSERT_EQ(heard.size(), 2u);
        auto first = heard[0].arg.AsRecord<ColliderEvent>();
        auto second = heard[1].arg.AsRecord<ColliderEvent>();
        ASSERT_NE(first, nullptr);
        // Compares identity, not content: both listeners must hold the very same record, so a
        // change made by one would be seen by the other.
        EXPECT_EQ(first, second);
        EXPECT_EQ(heard[0].message, c.message);
        EXPECT_EQ(first->source(), forwarder);
        // Exactly one of collider and collision is set, so a receiver can tell a trigger from a
        // collision by which one is null.
        if (c.trigger) {
            EXPECT_EQ(first->collider(), other);
            EXPECT_EQ(first->collision(), nullptr);
        } else {
            EXPECT_EQ(first->collider(), nullptr);
            ASSERT_NE(first->collision(), nullptr);
            EXPECT_EQ(first->collision()->relativeVelocity(), Vector3(0, -4, 0));
        }
    }
    // Events of separate contacts are separate records.
    heard.clear();
    forwarder->OnTriggerEnter(other);
    forwarder->OnTriggerEnter(other);
    // Two listeners and two contacts give four entries: 0 and 1 belong to the first contact, 2 and
    // 3 to the second. Hence 0 is compared with 2.
    EXPECT_NE(heard[0].arg.AsRecord<ColliderEvent>(), heard[2].arg.AsRecord<ColliderEvent>());
}

// Runs each test below once per forwarder type. Because the base class depends on the type
// parameter there, fixture members need this-> and the AddComponent call needs the template
// keyword.
template <class T>
class ListenerListTest : public ColliderEventListenerTest {};
using Forwarders = ::testing::Types<ColliderEventListener, ColliderEventListener2>;
TYPED_TEST_SUITE(ListenerListTest, Forwarders);

// Listeners are added at the end of the list and the walk goes backwards, so A, B, C are heard as
// C, B, A.
TYPED_TEST(ListenerListTest, NewestHearsFirst) {
    auto* forwarder = this->source->template AddComponent<TypeParam>();
    for (const char* n : {"A", "B", "C"}) forwarder->AddEventListener(this->MakeListener(n));
    forwarder->OnTriggerEnter(this->other);
    EXPECT_EQ(this->Who(), (std::vector<std::string>{"C", "B", "A"}));
}

TYPED_TEST(ListenerListTest, TwiceAddedHearsTwiceUntilRemovedOnce) {
    auto* forwarder = this->source->template AddComponent<TypeParam>();
    GameObject* a = this->MakeListener("A");
    forwarder->AddEventListener(a);
    forwarder->AddEventListener(this->MakeListener("B"));
    forwarder->AddEventListener(a);
    forwarder->OnTriggerExit(this->other);
    EXPECT_EQ(this->Who(), (std::vector<std::string>{"A", "B", "A"}));

    this->heard.clear();
    // The list A, B, A becomes B, A, which is heard backwards as A, B. Removing the last entry
    // instead would leave A, B and be heard as B, A.
    forwarder->RemoveEventListener(a);  // the first one, before B
    ASSERT_EQ(forwarder->listeners.size(), 2u);
    EXPECT_EQ(forwarder->listeners[0].Get()->name(), "B");
    forwarder->OnTriggerExit(this->other);
    EXPECT_EQ(this->Who(), (std::vector<std::string>{"A", "B"}));
}

TYPED_TEST(ListenerListTest, DestroyedListenerIsDroppedAndOthersHearOnce) {
    auto* forwarder = this->source->template AddComponent<TypeParam>();
    forwarder->AddEventListener(this->MakeListener("A"));
    GameObject* b = this->MakeListener("B");
    forwarder->AddEventListener(b);
    forwarder->AddEventListener(this->MakeListener("C"));
    Destroy(b);
    // The frame has to run for the destruction to take effect before the next contact.
    this->Step();
    forwarder->OnCollisionEnter(Collision(this->other, Vector3(0), {}));
    // The dead entry sits between two live ones, so this also shows that dropping it makes the
    // walk neither skip A nor repeat C.
    EXPECT_EQ(this->Who(), (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(forwarder->listeners.size(), 2u);
    forwarder->AddEventListener(nullptr);
    forwarder->OnCollisionExit(Collision(this->other, Vector3(0), {}));
    // The null added above must not stay in the list: after the next contact it again holds just A
    // and C.
    EXPECT_EQ(forwarder->listeners.size(), 2u);
}

TYPED_TEST(ListenerListTest, ReceiverThatRemovesAnotherOrDestroysTheForwarder) {
    auto* forwarder = this->source->template AddComponent<TypeParam>();
    GameObject* a = this->MakeListener("A");
    GameObject* b = this->MakeListener("B");
    forwarder->AddEventListener(a);
    forwarder->AddEventListener(b);
    // B, heard first, takes A off the list: A hears nothing of this contact.
    b->GetComponent<ContactRecorder>()->onTrigger = [&] { forwarder->RemoveEventListener(a); };
    // The list is A, B, so the entry that B removes lies ahead of the backwards walk, which has to
    // cope with the list shrinking under it.
    forwarder->OnTriggerEnter(this->other);
    EXPECT_EQ(this->Who(), (std::vector<std::string>{"B"}));

    // A receiver destroying the forwarder's object immediately ends the walk safely.
    forwarder->AddEventListener(a);
    this->heard.clear();
    // The list is now B, A, so A is heard first and destroys the forwarder in the middle of its
    // own call. B must then hear nothing, and neither source nor forwarder may be used afterwards.
    a->GetComponent<ContactRecorder>()->onTrigger = [&] { DestroyImmediate(this->source); };
    b->GetComponent<ContactRecorder>()->onTrigger = nullptr;
    forwarder->OnTriggerEnter(this->other);
    EXPECT_EQ(this->Who(), (std::vector<std::string>{"A"}));
}

// Through the physics step: a body falling into a trigger volume.
TEST_F(ColliderEventListenerTest, TriggerContactsFromPhysicsReachListeners) {
    auto* volume = source->AddComponent<BoxCollider>();
    volume->SetSize(Vector3(4, 1, 4));
    volume->SetIsTrigger(true);
    source->AddComponent<ColliderEventListener>()->AddEventListener(MakeListener("L"));
    // The body starts above the volume, so that falling into it counts as a new contact and gives
    // an enter message.
    other->transform()->SetPosition(Vector3(0, 2, 0));
    other->gameObject()->AddComponent<Rigidbody>();
    Step(100);
    // Runs of the same message are folded into one, so enter, stay, stay, exit becomes enter,
    // stay, exit. The number of stay messages depends on the fall and is left unchecked.
    std::vector<std::string> messages;
    for (const Heard& h : heard)
        if (messages.empty() || messages.back() != h.message)
            messages.push_back(h.message);
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], "OnTriggerEnter");
    EXPECT_EQ(heard[0].arg.As<Collider>(), other);
    EXPECT_EQ(messages.back(), "OnTriggerExit");
}

// A listener that only has the engine's contact callbacks, no handlers by name.
class OwnContacts : public Behaviour {
public:
    // Filled in step with others: entry i of both vectors describes the same callback.
    std::vector<std::string> got;
    std::vector<const Collider*> others;
    void OnCollisionEnter(const Collision& c) override { Note("OnCollisionEnter", c.collider()); }
    void OnCollisionStay(const Collision& c) override { Note("OnCollisionStay", c.collider()); }
    void OnCollisionExit(const Collision& c) override { Note("OnCollisionExit", c.collider()); }
    void OnTriggerEnter(Collider* o) override { Note("OnTriggerEnter", o); }
    void OnTriggerStay(Collider* o) override { Note("OnTriggerStay", o); }
    void OnTriggerExit(Collider* o) override { Note("OnTriggerExit", o); }
    void Note(const std::string& what, const Collider* o) {
        got.push_back(what);
        others.push_back(o);
    }
    // Registers no handler names, so a forwarded contact can reach this class only through the
    // overridden callbacks.
    static void describe(ClassBuilder<OwnContacts>&) {}
};

// Has a handler by name and the callback: hears each contact once, by name.
class BothWays : public ContactRecorder {
public:
    int callbacks = 0;
    void OnCollisionEnter(const Collision&) override { ++callbacks; }
    void OnTriggerEnter(Collider*) override { ++callbacks; }
    // Adds no names of its own; the handlers come from ContactRecorder, which is given as the base
    // class at registration.
    static void describe(ClassBuilder<BothWays>&) {}
};

TEST_F(ColliderEventListenerTest, ForwardedContactsRunAListenersOwnCallbacksAsIfTheContactWereItsOwn) {
    ClassRegistry::Register<OwnContacts, Behaviour>("OwnContacts");
    ClassRegistry::Register<BothWays, ContactRecorder>("BothWays");
    for (bool records : {false, true}) {
        SCOPED_TRACE(records ? "ColliderEventListener2" : "ColliderEventListener");
        GameObject* from = GameObject::Create(records ? "Source2" : "Source1");
        // The cast gives both branches the common type Component, which is all that firing the
        // contacts needs. Adding the listener below casts back to the concrete forwarder.
        Component* forwarder = records ? static_cast<Component*>(from->AddComponent<ColliderEventListener2>())
                                       : from->AddComponent<ColliderEventListener>();
        GameObject* listener = GameObject::Create(records ? "Own2" : "Own1");
        auto* own = listener->AddComponent<OwnContacts>();
        auto* both = listener->AddComponent<BothWays>();
        if (records)
            static_cast<ColliderEventListener2*>(forwarder)->AddEventListener(listener);
        else
            static_cast<ColliderEventListener*>(forwarder)->AddEventListener(listener);
        const Collision collision(other, Vector3(0, 1, 0), {});
        heard.clear();
        for (const Contact& c : kContacts) c.fire(forwarder, other, collision);
        std::vector<std::string> expected;
        for (const Contact& c : kContacts) expected.push_back(c.message);
        EXPECT_EQ(own->got, expected);
        // Collisions note the collider taken from the Collision and triggers the one passed in, so
        // all six entries must be the same object.
        for (const Collider* o : own->others) EXPECT_EQ(o, other);
        EXPECT_EQ(both->callbacks, 0) << "the handler by name took the contact";
        // One entry per contact, all from BothWays through its inherited handlers, as OwnContacts
        // writes only to its own vectors.
        EXPECT_EQ(heard.size(), std::size(kContacts));
    }
}

}  // namespace
