#pragma once
// The driving scene with the patch test driver switched on: in the development editor
// (`--platform editor`) it switches patches and drives into zebra crossings and bus stops
// by itself; on any other platform the driver removes itself and this is the plain drive.
namespace content {

struct PatchTestDrive {
    static constexpr const char* kName = "PatchTestDrive";
    static void Build();
};

}  // namespace content
