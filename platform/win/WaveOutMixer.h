#pragma once

// The wave-out volume of the system mixer, as this program has it: the level
// every renderer of ours applies to the media sound it plays (the DirectShow
// audio renderer and the BASS output), 0 silent to 255 full, linear in
// amplitude. The volume bar sets it; audio callbacks read it. Any thread.
namespace WaveOutMixer {

constexpr int kFullVolume = 255;

// Clamped to 0..255.
void SetVolume(int level);
int Volume();
// The factor a renderer multiplies its samples by.
float Gain();

}  // namespace WaveOutMixer
