#pragma once
// The tyre repair scene "minigame2flattire": the hand holds out a bandage for the hole
// in the flat tyre, then a pump drives up and its handle is pressed until the tyre is
// round again. No service building leads here; `busgame --scene minigame2flattire`
// opens it.
namespace content {

class TyreScene {
public:
    static constexpr const char* kName = "minigame2flattire";

    static void AddToBuild();
    static void Build();
};

}  // namespace content
