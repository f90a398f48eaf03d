#pragma once
// The JSON summary of a run that --report writes at exit:
// {"frames":N,"seconds":S,"scenes":[loaded scene names],"activeScene":NAME,"objects":N,
//  "log":{"errors":N,"warnings":N,"exceptions":N},
//  "tracked":{"NAME":{"found":bool,"active":bool,"position":[x,y,z],"rotation":[x,y,z]}}}
// Positions are world positions; rotations world Euler angles in degrees.
#include <string>
#include <vector>

namespace app {

class RunReport {
public:
    static std::string Build(int frames, double seconds, const std::vector<std::string>& tracked);
    // False (and *error) when the file cannot be written.
    static bool Write(const std::string& path, const std::string& json, std::string* error);
};

}  // namespace app
