/*
 * Builds four small demonstration scenes in code, for text, swiping, steps and effects, and
 * registers them by name together with the patch test drive. The helpers in the unnamed namespace
 * make the cameras, texts and flat boxes that the builders place by hand. Positions, collider
 * sizes and colours are tuned to each other within a scene, so changing one number usually means
 * changing its partners. In these layouts a smaller z is nearer to the camera, which stands at z
 * -10.
 */
#include "content/galleries/ToolkitGalleries.h"

#include <string>

#include "content/galleries/GalleryHelpers.h"
#include "content/galleries/PatchTestDrive.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/sprite2d/BitmapFont.h"
#include "engine/sprite2d/TextMesh.h"
#include "toolkit/drag/Drag.h"
#include "toolkit/effects/Billboard.h"
#include "toolkit/effects/CameraPortaitModeAdjuster.h"
#include "toolkit/effects/ConstantRotate.h"
#include "toolkit/effects/GradientPlane.h"
#include "toolkit/effects/HoverMovement.h"
#include "toolkit/input/InputDetectorBehaviour.h"
#include "toolkit/language/TextMeshLanguageSnippet.h"
#include "toolkit/steps/GameStepInfo.h"
#include "toolkit/steps/MiniGameTester.h"
#include "toolkit/swipe/PagedSwipeContainer.h"
#include "toolkit/swipe/PagedSwipeContainerItem.h"
#include "toolkit/swipe/SwipeContainer.h"
#include "toolkit/text/MultiFontTextMesh.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

namespace {

// Returns the camera so that a builder can pass it on or change it: BuildSwipe hands it to both
// containers, and BuildEffects turns it into a perspective camera.
engine::Camera* OrthoCamera(const Color& background, float size = 5) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = size;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    go->AddComponent<engine::AudioListener>();
    return cam;
}

// The font is baked on the first call and shared by later ones through the static. A failed bake
// is kept too: the lambda does not run again, and callers then get the empty pointer.
engine::BitmapFontPtr LatinOnly() {
    static engine::BitmapFontPtr font = [] {
        engine::BitmapFont::BakeSettings settings;
        // Digits are left out, so the 1 in "anchor 1" has to come from the second font of the list
        // in MultiText.
        settings.ranges = {{U'A', U'Z'}, {U'a', U'z'}, {U' ', U' '}};
        auto baked = engine::BitmapFont::Bake("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", settings);
        if (baked) {
            // An empty record for the line break, so that breaks start new drawn lines.
            engine::BitmapFont::Char lineBreak;
            // The advance is close to zero, so the break adds next to nothing to the width of a
            // line.
            lineBreak.advance = 0.0001f;
            baked->SetChar(U'\n', lineBreak);
        }
        return baked;
    }();
    return font;
}

// Creates the object, gives it the mesh components and then the text, and commits once. A caller
// that changes settings on the returned mesh has to commit again, as BuildText does.
MultiFontTextMesh* MultiText(const std::string& name, const Vector3& at, const std::string& text, int anchor,
                             const Color& color) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<engine::MeshFilter>();
    go->AddComponent<engine::MeshRenderer>();
    auto* mesh = go->AddComponent<MultiFontTextMesh>();
    // Bold letters first; digits, signs and everything else come from the regular font.
    mesh->fonts = {LatinOnly(), engine::BitmapFont::Default()};
    // The longest text passed in here, the wrapped sentence, has 55 characters and fits within
    // this limit.
    mesh->SetMaxChars(96);
    mesh->SetAnchor(anchor);
    mesh->SetColor(color);
    mesh->SetText(text);
    mesh->Commit();
    return mesh;
}

// Makes a flat quad, so the z part of size adds no thickness. Callers that want the box under a
// parent pass a zero position here, then set the parent and the local position themselves.
GameObject* Box(const std::string& name, const Vector3& at, const Vector3& size, const Color& color) {
    GameObject* go = engine::CreatePrimitive(PrimitiveType::Quad, color, name);
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale(size);
    return go;
}

}  // namespace

void ToolkitGalleries::RegisterClasses() {
    engine::ClassRegistry::Register<GalleryStepper, engine::Behaviour>("GalleryStepper");
    engine::ClassRegistry::Register<GalleryLanguageSwitcher, engine::Behaviour>("GalleryLanguageSwitcher");
}

// Hands over the builder functions without calling them, so no scene objects are created here.
void ToolkitGalleries::AddToBuild() {
    engine::SceneManager::AddToBuild(kText, &BuildText);
    engine::SceneManager::AddToBuild(kSwipe, &BuildSwipe);
    engine::SceneManager::AddToBuild(kSteps, &BuildSteps);
    engine::SceneManager::AddToBuild(kEffects, &BuildEffects);
    engine::SceneManager::AddToBuild(PatchTestDrive::kName, &PatchTestDrive::Build);
}

void ToolkitGalleries::BuildText() {
    OrthoCamera(Color(0.12f, 0.14f, 0.22f, 1));
    const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight", "MiddleLeft", "MiddleCenter",
                           "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    // One index picks the name, the grid cell and the anchor value, so the order of the names has
    // to follow the anchor numbers.
    for (int anchor = 0; anchor < 9; ++anchor) {
        // The remainder gives the column and the quotient the row. Anchor 5, MiddleRight, is
        // column 2 of row 1 and lands at x 5, y 1.
        const float x = -5.0f + 5.0f * static_cast<float>(anchor % 3);
        const float y = 3.4f - 2.4f * static_cast<float>(anchor / 3);
        // The pin marks the exact point the text is anchored to; its z of 0.1 puts it just behind
        // the letters.
        Box(std::string("Pin ") + names[anchor], Vector3(x, y, 0.1f), Vector3(0.12f, 0.12f, 1), Color(1, 0.3f, 0.2f));
        MultiFontTextMesh* text = MultiText(std::string("Anchor ") + names[anchor], Vector3(x, y, 0),
                                            std::string(names[anchor]) + "\nanchor " + std::to_string(anchor),
                                            anchor, Color(1, 1, 1));
        text->SetScale(Vector3(0.75f, 0.75f, 1));
        // MultiText has already committed, so the new scale needs a commit of its own.
        text->Commit();
    }
    MultiFontTextMesh* wrapped =
        MultiText("Wrapped", Vector3(-6.5f, -4.0f, 0), "Words wrap at the limit and push into the next line 123",
                  6, Color(1, 0.9f, 0.3f));
    // Anchor 6 is LowerLeft in the table above. Wrapping, gradient and second colour are all set
    // after the commit in MultiText, and the single commit below covers them together.
    wrapped->SetWordWrap(true);
    wrapped->SetWrapDistance(6.0f);
    wrapped->SetUseGradient(true);
    wrapped->SetColor2(Color(1, 0.4f, 0.1f));
    wrapped->Commit();

    // A snippet: the scene's text is an id; the language table replaces it.
    GameObject* snippet = GameObject::Create("Snippet");
    snippet->transform()->SetPosition({2.0f, -4.0f, 0});
    snippet->AddComponent<engine::MeshFilter>();
    snippet->AddComponent<engine::MeshRenderer>();
    auto* label = snippet->AddComponent<engine::TextMesh>();
    label->SetFont(engine::BitmapFont::Default());
    label->SetText("hello");
    label->Commit();
    snippet->AddComponent<TextMeshLanguageSnippet>();
    // The switcher shares this object but never touches the label: it just reloads the table
    // through LanguageManager.
    snippet->AddComponent<GalleryLanguageSwitcher>();
}

void ToolkitGalleries::BuildSwipe() {
    engine::Camera* cam = OrthoCamera(Color(0.9f, 0.92f, 0.95f, 1));

    // Paged strip: three pages side by side, flick or drag left and right.
    GameObject* strip = GameObject::Create("PagedStrip");
    strip->transform()->SetPosition({-2.5f, 0.5f, 0});
    // The collider is the size of the window: 4 wide around x -2.5, so it spans -4.5 to -0.5.
    strip->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 0.2f});
    strip->AddComponent<InputDetectorBehaviour>();
    auto* paged = strip->AddComponent<PagedSwipeContainer>();
    paged->isVertical = false;
    paged->cameraToUse = cam;
    GameObject* pages = GameObject::Create("contentcontainer");
    pages->transform()->SetParent(strip->transform(), false);
    // The content is 12 wide, so a centre at 4 puts its left edge at -2, level with the left edge
    // of the window. Page 1, at local x -4, then sits in the middle of the window.
    pages->transform()->SetLocalPosition({4, 0, 0.5f});
    // Three pages at a spacing of 4 give the width of 12; adding a page means changing this, the
    // offset above and the loop.
    pages->AddComponent<engine::BoxCollider>()->SetSize({12, 4, 0.1f});
    const Color colors[] = {Color(0.95f, 0.35f, 0.3f), Color(0.3f, 0.7f, 0.35f), Color(0.3f, 0.45f, 0.95f)};
    for (int p = 0; p < 3; ++p) {
        // A page is 3.8 wide in a slot of 4, which leaves a gap of 0.2 between neighbours.
        GameObject* page = Box("Page " + std::to_string(p + 1), Vector3(0), Vector3(3.8f, 3.8f, 1), colors[p]);
        page->transform()->SetParent(pages->transform(), false);
        page->transform()->SetLocalPosition({-4.0f + 4.0f * static_cast<float>(p), 0, 0});
        GameObject* item = Box("Item " + std::to_string(p + 1), Vector3(0), Vector3(1, 1, 1), Color(1, 0.9f, 0.2f));
        // The item is a sibling of its page, not a child, so the scale of the page does not
        // stretch it. It repeats the page's x and lies 0.1 nearer to the camera.
        item->transform()->SetParent(pages->transform(), false);
        item->transform()->SetLocalPosition({-4.0f + 4.0f * static_cast<float>(p), 0, -0.1f});
        item->AddComponent<engine::BoxCollider>();
        item->AddComponent<InputDetectorBehaviour>();
        item->AddComponent<Drag>();
        item->AddComponent<PagedSwipeContainerItem>();
    }
    // The strip's frame, and curtains in front of the pages outside its window.
    Box("PagedFrame", Vector3(-2.5f, 0.5f, 1), Vector3(4.4f, 4.4f, 1), Color(0.2f, 0.2f, 0.25f));
    // Same colour as the camera background, so the curtains look like empty space. Change both
    // together.
    const Color curtain(0.9f, 0.92f, 0.95f, 1);
    // The curtains leave two openings. The left one ends at x -4.7 and the middle one runs from
    // -0.3 to 2.2, which frees exactly the 4.4 of the frame; the right one starts at 4.75, where
    // the list ends.
    Box("CurtainLeft", Vector3(-7.35f, 0, -1), Vector3(5.3f, 10, 1), curtain);
    Box("CurtainMiddle", Vector3(0.95f, 0, -1), Vector3(2.5f, 10, 1), curtain);
    Box("CurtainRight", Vector3(7.4f, 0, -1), Vector3(5.3f, 10, 1), curtain);

    // Free list: a tall column that scrolls up and down and eases back at its ends.
    GameObject* list = GameObject::Create("FreeList");
    list->transform()->SetPosition({3.5f, 0, 0});
    list->AddComponent<engine::BoxCollider>()->SetSize({2.5f, 8, 0.2f});
    list->AddComponent<InputDetectorBehaviour>();
    list->AddComponent<SwipeContainer>()->overrideCamera = cam;
    GameObject* column = GameObject::Create("contentcontainer");
    column->transform()->SetParent(list->transform(), false);
    // The column is 16 tall, so a centre at -4 puts its top at 4, level with the top of the 8 tall
    // list. The rest hangs below and has to be scrolled into view.
    column->transform()->SetLocalPosition({0, -4, 0.5f});
    column->AddComponent<engine::BoxCollider>()->SetSize({2.5f, 16, 0.1f});
    for (int row = 0; row < 8; ++row) {
        GameObject* cell = Box("Row " + std::to_string(row + 1), Vector3(0), Vector3(2.3f, 1.8f, 1),
                               row % 2 ? Color(0.55f, 0.75f, 0.95f) : Color(0.35f, 0.55f, 0.85f));
        cell->transform()->SetParent(column->transform(), false);
        // Rows run downwards from 7 to -7 in steps of 2, filling the 16 of the column. Row 1 ends
        // up at 7 - 4 = 3 in the list, just under its top edge.
        cell->transform()->SetLocalPosition({0, 7.0f - 2.0f * static_cast<float>(row), 0});
    }
}

// Lays out three props with one step object for each. A step carries the GalleryStepper that
// completes it and a GameStepInfo pointing at its two cameras.
void ToolkitGalleries::BuildSteps() {
    GameObject* ground = engine::CreatePrimitive(PrimitiveType::Plane, Color(0.4f, 0.65f, 0.35f), "Ground");
    ground->transform()->SetLocalScale({3, 1, 3});
    const Color colors[] = {Color(0.9f, 0.2f, 0.2f), Color(0.2f, 0.4f, 0.9f), Color(0.95f, 0.8f, 0.1f)};
    for (int i = 0; i < 3; ++i) {
        // The props stand at x -8, 0 and 8. A height of 1 is half their scale of 2, so they rest
        // on the ground.
        const Vector3 spot(-8.0f + 8.0f * static_cast<float>(i), 1, 0);
        GameObject* prop = engine::CreatePrimitive(PrimitiveType::Cube, colors[i], "Prop " + std::to_string(i + 1));
        prop->transform()->SetPosition(spot);
        prop->transform()->SetLocalScale({2, 2, 2});
        GameObject* step = GameObject::Create("Step " + std::to_string(i + 1));
        step->AddComponent<GalleryStepper>();
        auto* info = step->AddComponent<GameStepInfo>();
        // Ids count from 0, while the object names count from 1.
        info->id = i;
        // Layer 0 becomes the step's camera and layer 1 the one behind it. Both share position,
        // direction and field of view, so their pictures line up.
        for (int layer = 0; layer < 2; ++layer) {
            GameObject* camGo = GameObject::Create(step->name() + (layer ? " Behind" : " Camera"));
            // The sideways offset is 3, 0 and -3 for the three steps, so each prop is seen from a
            // different side. The position must be set before LookAt, which aims from it.
            camGo->transform()->SetPosition(spot + Vector3(3.0f - static_cast<float>(i) * 3.0f, 3, -7));
            camGo->transform()->LookAt(spot);
            auto* cam = camGo->AddComponent<engine::Camera>();
            cam->fieldOfView = 50.0f + 10.0f * static_cast<float>(i);
            // The behind camera fills the background with colour; the front one clears depth alone
            // and so keeps what was drawn before it.
            cam->clearFlags = layer ? engine::CameraClearFlags::SolidColor : engine::CameraClearFlags::Depth;
            cam->backgroundColor = Color(0.55f, 0.75f, 0.95f);
            (layer ? info->behindCamera : info->camera) = cam;
        }
    }
    GameObject* tester = GameObject::Create("MiniGameTester");
    tester->AddComponent<MiniGameTester>();
}

void ToolkitGalleries::BuildEffects() {
    engine::Camera* cam = OrthoCamera(Color(0.1f, 0.1f, 0.15f, 1));
    // OrthoCamera sets up an orthographic view, so it is switched to perspective here, before the
    // adjuster is added.
    cam->orthographic = false;
    cam->fieldOfView = 60;
    cam->gameObject()->AddComponent<CameraPortaitModeAdjuster>()->normalAngle = 45;

    GameObject* sky = GameObject::Create("GradientSky");
    // Lies 10 behind the three objects, which stand side by side at z 0.
    sky->transform()->SetPosition({0, 0, 10});
    sky->transform()->SetLocalScale({14, 8, 1});
    auto* gradient = sky->AddComponent<GradientPlane>();
    gradient->topColor = Color(0.25f, 0.45f, 0.95f);
    gradient->bottomColor = Color(0.95f, 0.75f, 0.55f);

    GameObject* spinner = engine::CreatePrimitive(PrimitiveType::Cube, Color(0.9f, 0.3f, 0.2f), "Spinner");
    spinner->transform()->SetPosition({-3, 0, 0});
    auto* rotate = spinner->AddComponent<ConstantRotate>();
    rotate->axis = ConstantRotate::RotatingAxis::Y;
    rotate->speed = 90;

    GameObject* hover = engine::CreatePrimitive(PrimitiveType::Sphere, Color(0.3f, 0.85f, 0.4f), "Hover");
    hover->transform()->SetPosition({0, 0, 0});
    auto* movement = hover->AddComponent<HoverMovement>();
    movement->hoverDistance = 0.8f;
    movement->timePerHover = 2;

    GameObject* board = engine::CreatePrimitive(PrimitiveType::Quad, Color(1, 0.85f, 0.2f), "Billboard");
    board->transform()->SetPosition({3, 0, 0});
    // Starts turned 40 degrees away from the camera axis, so the work of Billboard can be told
    // apart from a quad that merely faced forward already.
    board->transform()->SetEulerAngles({0, 40, 0});
    board->AddComponent<Billboard>();
}

}  // namespace content
