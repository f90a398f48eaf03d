#pragma once

// Steps of one scene change through the overlay, in the order they run (except the
// two loading steps 3 and 4, which run 4 then 3).
enum class LoaderState {
    AnimatingIn = 0,
    LoadingEmpty = 1,
    LoadingScene = 2,
    LoadingAtlases = 3,
    LoadingOverlay = 4,
    AnimatingOut = 5,
};
