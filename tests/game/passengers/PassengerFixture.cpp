/*
 * Builds by hand the small world that the passenger tests share, wiring the references between its
 * objects directly. The Make functions only create and connect objects; the tests call Start
 * afterwards, so that counts, templates and links are in place before the first frames run. The
 * pool builds its animals from templates registered here by name, and Attach stands in for the
 * road by switching a stop's patch on or off. The counting helpers read the captured log, which is
 * how tests see refusals and errors.
 */
#include "tests/game/passengers/PassengerFixture.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RegisterPhysicsClasses.h"
#include "engine/render/Camera.h"
#include "game/GameClasses.h"
#include "game/passengers/DrivingGameAnimal.h"
#include "game/passengers/DrivingGameAnimalAudio.h"
#include "game/passengers/DrivingGameAnimalAudioSet.h"
#include "game/passengers/DrivingGameAnimalGraphic.h"
#include "game/passengers/DrivingGameAnimalPool.h"
#include "game/road/Patch.h"
#include "game/situations/BusStop.h"
#include "game/situations/BusStopAnimalSpot.h"
#include "game/situations/StopSituation.h"
#include "game/vehicles/Bus.h"
#include "minigames/seating/Minigame1Seating.h"
#include "minigames/seating/Seat.h"
#include "minigames/seating/SeatingCamera.h"
#include "minigames/seating/SeatingGameDrag.h"
#include "minigames/seating/SeatingGameWaitingSpot.h"
#include "toolkit/ToolkitClasses.h"
#include "toolkit/input/InputDetectorBehaviour.h"

namespace passenger_test {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// The position is relative to the parent, so the layouts below are in the space of the bus, seat
// or patch they belong to.
GameObject* Child(const std::string& name, Transform* parent, const Vector3& at) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetLocalPosition(at);
    return g;
}

// Builds one plain animal with sounds, clips and voices but no mesh. Child names matter: the tests
// look up "Body" by name, and it is the part that rises when the animal is held. DrivingGameAnimal
// is added last, when the components beside it already exist.
GameObject* BuildTestAnimal(const std::string& name) {
    GameObject* root = GameObject::Create(name);
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(0.4f, 0.6f, 0.4f));
    box->SetCenter(Vector3(0, 0.3f, 0));
    box->SetIsTrigger(true);
    // Starts disabled, so the animal cannot be hit until something enables the box.
    box->SetEnabled(false);
    root->AddComponent<InputDetectorBehaviour>();
    Child("footstep_sound", root->transform(), Vector3(0))->AddComponent<engine::AudioSource>();
    Child("sit_sound", root->transform(), Vector3(0))->AddComponent<engine::AudioSource>();
    Child("pickup_sound", root->transform(), Vector3(0))->AddComponent<engine::AudioSource>();
    GameObject* body = Child("Body", root->transform(), Vector3(0));
    auto* anim = body->AddComponent<engine::Animation>();
    // Nothing plays until the graphic asks for it, so a clip found playing was chosen by the code
    // under test.
    anim->playAutomatically = false;
    auto* graphic = root->AddComponent<DrivingGameAnimalGraphic>();
    graphic->animation = anim;
    // The curve stays at 0 for its whole length, so a clip has a duration but moves nothing. It
    // drives only x, which leaves the height of the body to the floating code. Looping keeps a
    // clip playing until another replaces it.
    auto clip = [](const char* n, float length) {
        auto c = engine::AnimationClip::Create(n);
        c->SetCurve("", "localPosition.x", engine::AnimationCurve::Linear({{0, 0}, {length, 0}}));
        c->wrapMode = engine::WrapMode::Loop;
        return c;
    };
    graphic->sitClip = clip("sit", 0.3f);
    graphic->standClip = clip("stand", 1.0f);
    graphic->walkClip = clip("walk", 0.5f);
    graphic->sittingClip = clip("sitting", 1.0f);
    graphic->holdClip = clip("hold", 0.5f);
    graphic->cheerSit = clip("cheerSit", 0.6f);
    // The cheer test counts its frames from this length, so the two must change together.
    graphic->cheerStand = clip("cheerStand", 0.8f);
    auto* set = root->AddComponent<DrivingGameAnimalAudioSet>();
    // Each voice is a generated tone of 0.2 s on its own child, so no sound files are needed and
    // each source can be checked separately.
    auto voice = [root](const char* n) {
        auto* s = Child(n, root->transform(), Vector3(0))->AddComponent<engine::AudioSource>();
        s->SetClip(engine::AudioClip::Tone(n, 440, 0.2f));
        return s;
    };
    set->happy = voice("happy");
    set->walk = voice("walk");
    set->curious = voice("curious");
    set->sad = voice("sad");
    set->cheer = voice("cheer");
    set->bye = voice("bye");
    root->AddComponent<DrivingGameAnimalAudio>()->audioSet = set;
    root->AddComponent<SeatingGameDrag>();
    root->AddComponent<DrivingGameAnimal>();
    return root;
}

}  // namespace

// The classes are registered before any builder adds a component. The fixed seed makes the random
// picks repeat from run to run.
PassengerTest::PassengerTest() {
    engine::RegisterPhysicsClasses();
    toolkit::RegisterToolkitClasses();
    RegisterGameClasses();
    engine::Random::InitState(11);
}

Bus* PassengerTest::MakeBus(int seatCount, int waitingSpots) {
    // A second bus in the same test must not leave the old bus's seats in the list.
    seats.clear();
    GameObject* root = GameObject::Create("Bus");
    bus = root->AddComponent<Bus>();
    Transform* rt = root->transform();
    for (int k = 0; k < seatCount; ++k) {
        // Seats 0, 1 and 2 end up at z = 1.0, -0.2 and -1.4.
        GameObject* s = Child("Seat" + std::to_string(k), rt, Vector3(0.6f, 0.9f, 1.0f - 1.2f * k));
        GameObject* area = Child("ClickArea", s->transform(), Vector3(0));
        auto* box = area->AddComponent<engine::BoxCollider>();
        box->SetSize(Vector3(0.8f, 1.1f, 0.7f));
        box->SetIsTrigger(true);
        auto* seat = s->AddComponent<Seat>();
        seat->id = k;
        // Made outside a scene builder, the seat registered at once under its default id.
        Seat::instances.erase(-1);
        // The key must agree with the id set above, or a lookup by id would miss the seat.
        Seat::instances[k] = seat;
        seat->seatingPoint = Child("SeatingPoint", s->transform(), Vector3(0, 0.15f, 0))->transform();
        seat->clickArea = area->AddComponent<InputDetectorBehaviour>();
        bus->seats.emplace_back(seat);
        seats.push_back(seat);
    }
    // Spot 0 is at z = 1.6, level with the door, and spot 1 is behind it at 0.4.
    for (int i = 0; i < waitingSpots; ++i)
        bus->seatingGameWaitPoints.emplace_back(
            Child("WaitingSpot" + std::to_string(i), rt, Vector3(0, 0.55f, 1.6f - 1.2f * i))
                ->AddComponent<SeatingGameWaitingSpot>());
    bus->seatingWalkInSpot = Child("WalkIn", rt, Vector3(1.5f, 0.55f, 1.6f))->transform();
    // Lies on the same line as the walk-in point but 1.5 units further out, so an animal that
    // leaves ends its walk away from the door.
    bus->seatingWalkOutSpot = Child("WalkOut", rt, Vector3(3.0f, 0.55f, 1.6f))->transform();
    GameObject* drag = Child("DragArea", rt, Vector3(0, 1.2f, -1.0f));
    auto* dragBox = drag->AddComponent<engine::BoxCollider>();
    // Centred at z = -1, the box reaches from z = -4 to 2 and from x = -1.1 to 1.1, which takes in
    // the three default seats and both waiting spots.
    dragBox->SetSize(Vector3(2.2f, 1.4f, 6.0f));
    dragBox->SetIsTrigger(true);
    bus->seatingGameDragArea = dragBox;
    GameObject* cam = Child("SeatingCamera", rt, Vector3(0, 2.7f, 3.6f));
    cam->transform()->SetLocalRotation(engine::Quat::Euler(28, 180, 0));
    cam->AddComponent<engine::Camera>();
    cam->AddComponent<engine::AudioListener>();
    bus->seatingCamera = cam->AddComponent<SeatingCamera>();
    return bus;
}

Minigame1Seating* PassengerTest::MakeSeatingGame() {
    game = GameObject::Create("Minigame1Seating")->AddComponent<Minigame1Seating>();
    return game;
}

// Sets the group count and the template names before Start, when the pool creates its animals.
// With 0 templates the list stays empty, which one test relies on. A further call replaces the
// pool member but leaves the earlier pool alive.
DrivingGameAnimalPool* PassengerTest::MakePool(int templates, int preAllocate) {
    pool = GameObject::Create("Pool")->AddComponent<DrivingGameAnimalPool>();
    pool->preAllocate = preAllocate;
    for (int i = 0; i < templates; ++i) {
        const std::string name = "TestAnimal" + std::to_string(i);
        // MakePool can run more than once with the same names, so a template is registered only
        // the first time. The lambda copies the name because it runs later, when this loop's
        // variable is gone.
        if (!engine::Templates::Exists(name))
            engine::Templates::Register(name, [name] { return BuildTestAnimal(name); });
        pool->prefabs.push_back({name});
    }
    return pool;
}

BusStop* PassengerTest::MakeStop(int spots, int situations) {
    // Counts on across calls, so that each patch gets a name of its own.
    static int n = 0;
    GameObject* patchObject = GameObject::Create("StopPatch" + std::to_string(n++));
    auto* patch = patchObject->AddComponent<Patch>();
    GameObject* node = Child("BusStop", patchObject->transform(), Vector3(10, 0, 0));
    auto* stop = node->AddComponent<BusStop>();
    // Attach reaches the patch through this link.
    stop->patch = patch;
    // Situations stand 2 units apart along x, each with its stop point 10 units beyond its
    // drive-in point.
    for (int i = 0; i < situations; ++i) {
        GameObject* s =
            Child("Situation" + std::to_string(i), patchObject->transform(), Vector3(2.0f * i, 0, 0));
        auto* situation = s->AddComponent<StopSituation>();
        situation->situationType = StopSituation::SituationType::BusStop;
        situation->driveInPoint = Child("DriveIn", s->transform(), Vector3(0))->transform();
        situation->stopPoint = Child("StopPoint", s->transform(), Vector3(0, 0, 10))->transform();
        stop->situations.emplace_back(situation);
    }
    // Places lie 2 units apart along z under the stop, and each is told which stop it belongs to.
    for (int i = 0; i < spots; ++i)
        Child("Spot" + std::to_string(i), node->transform(), Vector3(0, 0, 2.0f * i))
            ->AddComponent<BusStopAnimalSpot>()
            ->busStop = stop;
    return stop;
}

// Sets the flag before raising the event, so a handler that reads the patch sees the new value.
// The event is raised even if the flag already had that value.
void PassengerTest::Attach(BusStop* stop, bool active) {
    Patch* p = stop->GetPatch();
    p->active = active;
    p->onActiveChange.Raise(p, active);
}

// Counts messages of every severity that contain the text, each once however often the text occurs
// in it.
int PassengerTest::CountLog(const std::string& text) {
    int count = 0;
    for (const auto& e : engine::Debug::Captured())
        if (e.message.find(text) != std::string::npos)
            ++count;
    return count;
}

// Exceptions count as errors too, while warnings do not.
int PassengerTest::CountErrors() {
    return engine::Debug::Count(engine::LogType::Error) + engine::Debug::Count(engine::LogType::Exception);
}

}  // namespace passenger_test
