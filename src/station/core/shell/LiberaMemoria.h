#pragma once

// Gives the memory the process freed back to the system and lets pending
// events run (after every completed carcass).  Failures are ignored.
void LiberaMemoria();
