#pragma once
// Band-limited (polyBLEP) oscillator: saw and square keep their edges from aliasing into audible whistles,
// which matters at 22050 Hz where the pad notes' harmonics reach the Nyquist limit quickly.
namespace synth {

enum class Waveform { Sine, Triangle, Saw, Square };

class Oscillator {
 public:
  // `phase` is in cycles, [0, 1).
  Oscillator(Waveform wave, double sampleRate, double frequency, double phase = 0.0);

  void SetFrequency(double hz);
  double Frequency() const { return frequency_; }
  float Next();

 private:
  Waveform wave_;
  double sampleRate_;
  double frequency_ = 0.0;
  double phase_;
  double increment_ = 0.0;
};

// Frequency of a MIDI note number (69 = 440 Hz).
double MidiToHz(double note);

}  // namespace synth
