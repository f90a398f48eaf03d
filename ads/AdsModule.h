#pragma once
// Registers the advertisement module: its proxy class (loaded by the framework root when the
// runtime configuration enables it), the placeholder ad templates and the scene component.
void RegisterAdsModule();
