#pragma once
// Registers the packaged template "TovParentsLock" with engine::Templates.
void RegisterTovParentsLockTemplate();
