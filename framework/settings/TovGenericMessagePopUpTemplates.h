#pragma once
// The packaged message pop-ups "TovGenericOneButtonMessagePopUp" and
// "TovGenericTwoButtonsMessagePopUp": an overlay canvas with a dimmed, touch-blocking
// background, a panel with the message and one or two buttons bound to the pop-up's view.
// Templates belong to a World: content registers them into each new one.
void RegisterTovGenericMessagePopUpTemplates();
