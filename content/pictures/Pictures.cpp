/*
 * Draws the pictures of the controls and menu as layers of simple shapes, each function from back
 * to front on its own canvas. A picture is made on the first call and kept in a static, so later
 * calls hand out the same texture and a change to it would show wherever it is used. Coordinates
 * take the canvas's smaller side as one unit, so on the wide or tall canvases the longer side runs
 * past 1. Borders are made by painting ever smaller copies of a shape over each other.
 */
#include "content/pictures/Pictures.h"

#include "content/pictures/PictureCanvas.h"
#include "engine/render/Texture2D.h"

namespace content::pictures {

using engine::Color;
using engine::Vector2;

namespace {

// Pixels per unit for the small square buttons; LeverPanel uses it as its width too.
constexpr int kSize = 128;
const Color kOutline(0.08f, 0.08f, 0.12f, 1);
const Color kWhite(1, 1, 1, 1);

// A round button face: dark outline, light rim, the colour inside.
void RoundFace(PictureCanvas& c, const Color& face) {
    // The radii fall by 0.05, leaving a dark and a white band of about 6 pixels each at size 128.
    // Stopping at 0.49 instead of 0.5 leaves room for the soft edge before the canvas ends.
    c.Fill(Circle({0.5f, 0.5f}, 0.49f), kOutline);
    c.Fill(Circle({0.5f, 0.5f}, 0.44f), kWhite);
    c.Fill(Circle({0.5f, 0.5f}, 0.39f), face);
}

}  // namespace

TexturePtr PlayButton() {
    static TexturePtr t = [] {
        PictureCanvas c(256, 256);
        // Painted first and set 0.03 lower than the face, so the face hides most of it and a thin
        // crescent stays visible below.
        c.Fill(Circle({0.5f, 0.47f}, 0.48f), Color(0, 0, 0, 0.25f));  // a soft shadow below
        RoundFace(c, Color(0.2f, 0.75f, 0.25f));
        // Reaches up to 0.88, just under the face's top at 0.89, so the shine doesn't spill onto
        // the white rim. At alpha 0.12 it lifts the green channel from 0.75 to 0.12 + 0.75 * 0.88
        // = 0.78.
        c.Fill(Circle({0.5f, 0.58f}, 0.3f), Color(1, 1, 1, 0.12f));  // a shine on the top half
        // The triangle's left side is at 0.4 and its tip at 0.74, which puts its centre of mass at
        // about 0.51, close to the middle of the button.
        c.FillOutlined(Polygon({{0.4f, 0.28f}, {0.4f, 0.72f}, {0.74f, 0.5f}}), kWhite, 0.02f,
                       Color(0.1f, 0.4f, 0.12f, 1));
        return c.ToTexture("PlayButton");
    }();
    return t;
}

TexturePtr LogoPanel() {
    static TexturePtr t = [] {
        PictureCanvas c(512, 192);
        // Coordinates: x 0..2.67, y 0..1 (the smaller side is one unit).
        const Vector2 centre(256.0f / 192.0f, 0.5f);
        // The half width of 1.3 around x = 1.333 leaves about 0.03 free at both ends. Each smaller
        // copy also gets a smaller corner radius, which keeps the bands even around the corners.
        c.Fill(RoundRect(centre, {1.3f, 0.46f}, 0.25f), kOutline);
        c.Fill(RoundRect(centre, {1.25f, 0.41f}, 0.21f), Color(1.0f, 0.85f, 0.15f));
        c.Fill(RoundRect(centre, {1.18f, 0.34f}, 0.17f), Color(0.95f, 0.45f, 0.1f));
        // Two wheels under the banner, as on a bus.
        for (float x : {0.55f, 2.1f}) {
            // The wheels span y 0.01 to 0.23 and the banner begins at 0.04, so they overlap its
            // lower edge and must be painted after it.
            c.Fill(Circle({x, 0.12f}, 0.11f), kOutline);
            c.Fill(Circle({x, 0.12f}, 0.05f), Color(0.8f, 0.8f, 0.85f));
        }
        return c.ToTexture("LogoPanel");
    }();
    return t;
}

TexturePtr Brake() {
    static TexturePtr t = [] {
        PictureCanvas c(kSize, kSize);
        // Turning by 22.5 degrees, half of the 45 between corners, gives the octagon flat sides at
        // the top and bottom instead of points.
        c.Fill(RegularPolygon({0.5f, 0.5f}, 0.5f, 8, 22.5f), kOutline);
        c.Fill(RegularPolygon({0.5f, 0.5f}, 0.45f, 8, 22.5f), kWhite);
        c.Fill(RegularPolygon({0.5f, 0.5f}, 0.4f, 8, 22.5f), Color(0.85f, 0.1f, 0.1f));
        c.Fill(RoundRect({0.5f, 0.5f}, {0.26f, 0.07f}, 0.03f), kWhite);
        return c.ToTexture("Brake");
    }();
    return t;
}

TexturePtr Horn() {
    static TexturePtr t = [] {
        PictureCanvas c(kSize, kSize);
        RoundFace(c, Color(0.15f, 0.25f, 0.6f));
        // The horn: mouthpiece on the left, bell opening to the right.
        c.Fill(RoundRect({0.3f, 0.5f}, {0.07f, 0.05f}, 0.02f), kWhite);
        // The bell widens from 0.08 at the mouthpiece to 0.32 at its opening. It starts at x =
        // 0.34, inside the mouthpiece that ends at 0.37, so no gap shows between them.
        c.Fill(Polygon({{0.34f, 0.46f}, {0.34f, 0.54f}, {0.56f, 0.66f}, {0.56f, 0.34f}}), kWhite);
        // Sound waves.
        c.Fill(Arc({0.52f, 0.5f}, 0.11f, 0.035f, -40, 40), kWhite);
        // Both waves share one centre inside the bell, so they run parallel. The outer one ends at
        // 0.52 + 0.19 + 0.0175, about 0.73, well within the face's edge at 0.89.
        c.Fill(Arc({0.52f, 0.5f}, 0.19f, 0.035f, -40, 40), kWhite);
        return c.ToTexture("Horn");
    }();
    return t;
}

TexturePtr CameraSwitch() {
    static TexturePtr t = [] {
        PictureCanvas c(kSize, kSize);
        c.Fill(RoundRect({0.5f, 0.5f}, {0.49f, 0.49f}, 0.16f), kOutline);
        c.Fill(RoundRect({0.5f, 0.5f}, {0.44f, 0.44f}, 0.13f), kWhite);
        c.Fill(RoundRect({0.5f, 0.5f}, {0.4f, 0.4f}, 0.11f), Color(0.2f, 0.5f, 0.9f));
        // The camera body with its lens and viewfinder.
        c.Fill(RoundRect({0.5f, 0.47f}, {0.24f, 0.15f}, 0.04f), kOutline);
        // Overlaps the top of the body, which reaches 0.62, so the two read as one outline.
        c.Fill(RoundRect({0.42f, 0.64f}, {0.07f, 0.04f}, 0.02f), kOutline);
        c.Fill(Circle({0.5f, 0.47f}, 0.1f), kWhite);
        // The lens repeats the face's blue, as if one could see through it; change the two
        // together.
        c.Fill(Circle({0.5f, 0.47f}, 0.055f), Color(0.2f, 0.5f, 0.9f));
        // Turning arrows around it: the view changes.
        c.Fill(Arc({0.5f, 0.5f}, 0.32f, 0.04f, 200, 250), kWhite);
        c.Fill(Polygon({{0.26f, 0.37f}, {0.16f, 0.4f}, {0.2f, 0.3f}}), kWhite);
        // This arc and its head are the first pair turned half a circle about the centre: 200 to
        // 250 becomes 20 to 70, and the corner (0.26, 0.37) becomes (0.74, 0.63). Move both pairs
        // together.
        c.Fill(Arc({0.5f, 0.5f}, 0.32f, 0.04f, 20, 70), kWhite);
        c.Fill(Polygon({{0.74f, 0.63f}, {0.84f, 0.6f}, {0.8f, 0.7f}}), kWhite);
        return c.ToTexture("CameraSwitch");
    }();
    return t;
}

// Keeps one picture for each state, drawn when that state is first asked for. `t` refers to the
// chosen static, so assigning to it at the end fills the cache.
TexturePtr Wiper(bool on) {
    static TexturePtr onPicture, offPicture;
    TexturePtr& t = on ? onPicture : offPicture;
    if (t)
        return t;
    PictureCanvas c(kSize, kSize);
    const Color face = on ? Color(0.1f, 0.75f, 0.85f) : Color(0.45f, 0.5f, 0.55f);
    c.Fill(RoundRect({0.5f, 0.5f}, {0.49f, 0.49f}, 0.16f), kOutline);
    c.Fill(RoundRect({0.5f, 0.5f}, {0.44f, 0.44f}, 0.13f), kWhite);
    c.Fill(RoundRect({0.5f, 0.5f}, {0.4f, 0.4f}, 0.11f), face);
    // The windscreen, the blade swept across it, and rain drops.
    c.FillOutlined(Polygon({{0.2f, 0.3f}, {0.8f, 0.3f}, {0.72f, 0.72f}, {0.28f, 0.72f}}),
                   Color(0.85f, 0.95f, 1), 0.02f);
    // The sweep is centred on (0.5, 0.3), the middle of the windscreen's lower edge. The blade
    // starts just above that point and leans at about 57 degrees, inside the arc's 30 to 150.
    c.Fill(Arc({0.5f, 0.3f}, 0.3f, 0.03f, 30, 150), Color(0.55f, 0.75f, 0.9f));
    c.Fill(Segment({0.5f, 0.31f}, {0.68f, 0.58f}, 0.05f), kOutline);
    for (Vector2 d : {Vector2(0.36f, 0.6f), Vector2(0.3f, 0.45f), Vector2(0.45f, 0.52f)})
        c.Fill(Circle(d, 0.03f), Color(0.2f, 0.45f, 0.85f));
    t = c.ToTexture(on ? "WiperOn" : "WiperOff");
    return t;
}

TexturePtr Back() {
    static TexturePtr t = [] {
        PictureCanvas c(kSize, kSize);
        RoundFace(c, Color(0.9f, 0.3f, 0.15f));
        c.Fill(Polygon({{0.24f, 0.5f}, {0.48f, 0.72f}, {0.48f, 0.28f}}), kWhite);
        // The shaft begins at x = 0.42 while the head's back is at 0.48; the overlap hides the
        // seam.
        c.Fill(RoundRect({0.58f, 0.5f}, {0.16f, 0.08f}, 0.03f), kWhite);
        return c.ToTexture("Back");
    }();
    return t;
}

TexturePtr LeverPanel() {
    static TexturePtr t = [] {
        // 128 by 176 has nearly the slot's proportions (0.727 against 0.731), so the picture is
        // hardly stretched there.
        PictureCanvas c(kSize, 176);  // as the slot: 1.9 wide, 2.6 high
        // The width is the smaller side, so it is one unit and the height is 1.375.
        const float w = 1.0f, h = 176.0f / kSize;
        // The insets are the same on all sides: 0.01, then 0.05, then 0.08, taken from half the
        // width and half the height alike.
        c.Fill(RoundRect({w / 2, h / 2}, {0.49f, h / 2 - 0.01f}, 0.12f), kOutline);
        c.Fill(RoundRect({w / 2, h / 2}, {0.45f, h / 2 - 0.05f}, 0.1f), kWhite);
        c.Fill(RoundRect({w / 2, h / 2}, {0.42f, h / 2 - 0.08f}, 0.08f), Color(0.22f, 0.24f, 0.3f));
        // Go: green arrows at the top, where the knob goes for full speed.
        for (float y : {h - 0.33f, h - 0.47f})
            c.Fill(Polygon({{0.1f, y},
                            {0.25f, y + 0.12f},
                            {0.4f, y},
                            {0.4f, y - 0.06f},
                            {0.25f, y + 0.06f},
                            {0.1f, y - 0.06f}}),
                   Color(0.3f, 0.9f, 0.3f));
        // Stop: a red bar at the bottom.
        c.Fill(RoundRect({0.25f, 0.26f}, {0.13f, 0.05f}, 0.02f), Color(0.95f, 0.25f, 0.2f));
        return c.ToTexture("LeverPanel");
    }();
    return t;
}

TexturePtr SteeringWheel() {
    static TexturePtr t = [] {
        PictureCanvas c(256, 256);
        const Color rim(0.12f, 0.12f, 0.15f);
        // The rim covers 0.37 to 0.49 from the centre, and the lighter ring lies along its middle.
        c.Fill(Ring({0.5f, 0.5f}, 0.43f, 0.12f), rim);
        c.Fill(Ring({0.5f, 0.5f}, 0.43f, 0.04f), Color(0.3f, 0.3f, 0.36f));  // a highlight on the rim
        // Spokes run left, right and down from the centre, ending within the rim so that their
        // round ends vanish in its colour. The hub is painted later and covers the place where
        // they meet.
        c.Fill(Segment({0.5f, 0.5f}, {0.08f, 0.5f}, 0.08f), rim);
        c.Fill(Segment({0.5f, 0.5f}, {0.92f, 0.5f}, 0.08f), rim);
        c.Fill(Segment({0.5f, 0.5f}, {0.5f, 0.08f}, 0.08f), rim);
        c.Fill(Circle({0.5f, 0.5f}, 0.13f), Color(0.85f, 0.2f, 0.15f));
        c.Fill(Ring({0.5f, 0.5f}, 0.13f, 0.02f), rim);
        // A mark at the top, so that a turn shows.
        c.Fill(RoundRect({0.5f, 0.92f}, {0.04f, 0.05f}, 0.02f), Color(1.0f, 0.85f, 0.1f));
        return c.ToTexture("SteeringWheel");
    }();
    return t;
}

TexturePtr Radio() {
    static TexturePtr t = [] {
        // 160 by 64 makes x run from 0 to 2.5, so the front's centre is at 1.25.
        PictureCanvas c(160, 64);  // as the radio's front: 2.5 wide, 1 high
        c.Fill(RoundRect({1.25f, 0.5f}, {1.24f, 0.49f}, 0.15f), kOutline);
        c.Fill(RoundRect({1.25f, 0.5f}, {1.17f, 0.42f}, 0.12f), Color(0.55f, 0.3f, 0.75f));
        c.Fill(Circle({0.45f, 0.5f}, 0.3f), kOutline);
        for (float r : {0.22f, 0.12f}) c.Fill(Ring({0.45f, 0.5f}, r, 0.04f), Color(0.75f, 0.75f, 0.8f));
        // A note: two heads and their beam.
        c.Fill(Ellipse({1.08f, 0.3f}, {0.09f, 0.07f}), kWhite);
        // The second note is the first moved by (0.3, 0.06), its stem included. The beam joins the
        // stem tops, so it slopes by the same amount.
        c.Fill(Ellipse({1.38f, 0.36f}, {0.09f, 0.07f}), kWhite);
        c.Fill(Segment({1.16f, 0.31f}, {1.16f, 0.72f}, 0.04f), kWhite);
        c.Fill(Segment({1.46f, 0.37f}, {1.46f, 0.78f}, 0.04f), kWhite);
        c.Fill(Segment({1.16f, 0.72f}, {1.46f, 0.78f}, 0.07f), kWhite);
        c.Fill(Circle({2.05f, 0.5f}, 0.24f), kWhite);
        c.Fill(Circle({2.05f, 0.5f}, 0.18f), Color(1.0f, 0.8f, 0.1f));
        // The knob's pointer, from its centre straight up to the edge of the yellow.
        c.Fill(Segment({2.05f, 0.5f}, {2.05f, 0.68f}, 0.05f), kOutline);
        return c.ToTexture("Radio");
    }();
    return t;
}

TexturePtr Mirror() {
    static TexturePtr t = [] {
        PictureCanvas c(180, 64);  // as the mirror: 2.8 wide, 1 high
        // 180 / 64 is 2.81, so a half width of 1.39 around 1.4 keeps the outline just inside the
        // canvas.
        c.Fill(RoundRect({1.4f, 0.5f}, {1.39f, 0.49f}, 0.3f), kOutline);
        c.Fill(RoundRect({1.4f, 0.5f}, {1.3f, 0.4f}, 0.25f), Color(0.7f, 0.85f, 0.95f));
        // A darker band over the lower half of the glass, from y 0.19 to 0.51.
        c.Fill(RoundRect({1.4f, 0.35f}, {1.22f, 0.16f}, 0.12f), Color(0.55f, 0.72f, 0.88f));
        // Slightly transparent, so the glint takes on some of the glass colour.
        c.Fill(Segment({0.6f, 0.72f}, {1.3f, 0.72f}, 0.06f), Color(1, 1, 1, 0.8f));
        return c.ToTexture("Mirror");
    }();
    return t;
}

TexturePtr DragHand() {
    static TexturePtr t = [] {
        PictureCanvas c(256, 256);
        const Color skin(1.0f, 0.85f, 0.7f);
        // Arrows to the left and right.
        for (float dir : {-1.0f, 1.0f}) {
            // `dir` mirrors the arrow head about x = 0.5: tips at 0.04 and 0.96, bases at 0.2 and
            // 0.8. The mirrored corners run the other way round, which Polygon accepts.
            const float tip = 0.5f + dir * 0.46f, base = 0.5f + dir * 0.3f;
            c.FillOutlined(Polygon({{tip, 0.78f}, {base, 0.9f}, {base, 0.66f}}), Color(1, 0.85f, 0.1f),
                           0.015f);
        }
        c.FillOutlined(Segment({0.26f, 0.78f}, {0.74f, 0.78f}, 0.07f), Color(1, 0.85f, 0.1f), 0.015f);
        // The hand: palm, pointing finger and a thumb.
        const Shape palm = RoundRect({0.5f, 0.3f}, {0.15f, 0.16f}, 0.08f);
        // The corner radius equals the half width, so the finger's ends are half circles.
        const Shape finger = RoundRect({0.47f, 0.56f}, {0.05f, 0.16f}, 0.05f);
        const Shape thumb = RoundRect({0.33f, 0.36f}, {0.05f, 0.1f}, 0.05f);
        // All outlines go down before any skin. Using FillOutlined on each part in turn would draw
        // dark lines across the palm where finger and thumb join it.
        for (const Shape& s : {palm, finger, thumb}) c.Fill(Grown(s, 0.02f), kOutline);
        for (const Shape& s : {palm, finger, thumb}) c.Fill(s, skin);
        return c.ToTexture("DragHand");
    }();
    return t;
}

TexturePtr TiltTablet() {
    static TexturePtr t = [] {
        PictureCanvas c(256, 256);
        c.Fill(Arc({0.5f, 0.5f}, 0.44f, 0.05f, 110, 160), Color(1, 0.85f, 0.1f));
        c.Fill(Polygon({{0.07f, 0.42f}, {0.02f, 0.58f}, {0.16f, 0.55f}}), Color(1, 0.85f, 0.1f));
        // The right arrow mirrors the left one about x = 0.5: angles become 180 minus the old
        // ones, 110 to 160 turning into 20 to 70, and x becomes 1 - x. Keep the two in step.
        c.Fill(Arc({0.5f, 0.5f}, 0.44f, 0.05f, 20, 70), Color(1, 0.85f, 0.1f));
        c.Fill(Polygon({{0.93f, 0.42f}, {0.98f, 0.58f}, {0.84f, 0.55f}}), Color(1, 0.85f, 0.1f));
        // The body is dark, so a white outline is passed in place of the dark default to set it
        // off.
        c.FillOutlined(RoundRect({0.5f, 0.5f}, {0.3f, 0.2f}, 0.05f), Color(0.2f, 0.2f, 0.25f), 0.02f, kWhite);
        c.Fill(RoundRect({0.5f, 0.5f}, {0.24f, 0.15f}, 0.02f), Color(0.55f, 0.8f, 0.98f));
        c.Fill(RoundRect({0.5f, 0.45f}, {0.08f, 0.04f}, 0.02f), Color(1, 0.8f, 0.1f));  // a little bus on it
        return c.ToTexture("TiltTablet");
    }();
    return t;
}

}  // namespace content::pictures
