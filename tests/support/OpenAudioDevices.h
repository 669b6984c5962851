#pragma once

// How many SDL audio devices (output or capture) this process holds open now;
// 0 while SDL's audio subsystem is not started.
int OpenAudioDevices();
