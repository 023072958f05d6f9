// The run's music switch: 1 = music on, 0 = off. Lives in memory only.
#pragma once

extern int musicState;
int getMusicState();
void setMusicState(int state);
