// A WAV file through the sound reader. A file that reads gives a format the
// players accept (its bytes per second within 64 bits and positive) and no
// more samples than the file holds; anything else is no sound.

#include <cstdint>
#include <vector>

#include "tests/fuzz/FuzzHarness.h"
#include "toolkit/win/PlaySound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TWaveFormat format;
  std::vector<std::uint8_t> samples;
  if (!ReadWave(data, size, format, samples)) return 0;
  FuzzCheck(format.Channels == 1 || format.Channels == 2, "a sound of another channel count reads");
  FuzzCheck(format.BitsPerSample == 8 || format.BitsPerSample == 16, "a sound of another sample size reads");
  FuzzCheck(format.SampleRate >= 1 && format.SampleRate <= 768000, "a sound of another rate reads");
  FuzzCheck(format.BytesPerSecond() == std::int64_t{format.SampleRate} * format.Channels * format.BitsPerSample / 8,
            "the bytes per second of a sound are wrong");
  FuzzCheck(samples.size() <= size, "a sound has more samples than its file");
  return 0;
}
