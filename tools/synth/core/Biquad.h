#pragma once
// Second-order filter (the usual audio-cookbook low-pass, high-pass and band-pass shapes).
namespace synth {

class Biquad {
 public:
  static Biquad LowPass(double sampleRate, double cutoff, double q = 0.7071);
  static Biquad HighPass(double sampleRate, double cutoff, double q = 0.7071);
  // Unity gain at the centre frequency.
  static Biquad BandPass(double sampleRate, double centre, double q);

  // Retunes a low-pass in place, keeping the filter's history so a swept cutoff does not click.
  void SetLowPass(double sampleRate, double cutoff, double q = 0.7071);
  void SetBandPass(double sampleRate, double centre, double q);

  float Process(float x);
  void Reset() { x1_ = x2_ = y1_ = y2_ = 0.0; }

 private:
  void Set(double b0, double b1, double b2, double a0, double a1, double a2);

  double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
  double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

}  // namespace synth
