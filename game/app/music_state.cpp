/*
 * Keeps the music switch in one process-wide variable that starts at 1.
 */
#include "music_state.h"

int musicState = 1;

int getMusicState() { return musicState; }
void setMusicState(int state) { musicState = state; }
