#include "Audio.h"

#include <cmath>
#include <fstream>
#include <numbers>

namespace xdrive {

std::vector<int16_t> ReadRawS16(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<int16_t> out;
    char buf[2];
    while (in.read(buf, 2))
        out.push_back(static_cast<int16_t>(static_cast<unsigned char>(buf[0]) |
                                           (static_cast<unsigned char>(buf[1]) << 8)));
    return out;
}

namespace {

double Goertzel(const std::vector<int16_t>& s, std::size_t from, std::size_t n, double freq,
                int rate) {
    const double w = 2.0 * std::numbers::pi * freq / rate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = from; i < from + n && i < s.size(); ++i) {
        const double s0 = s[i] / 32768.0 + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt(s1 * s1 + s2 * s2 - c * s1 * s2) / static_cast<double>(n);
}

} // namespace

std::vector<Burst> FindBursts(const std::vector<int16_t>& samples, int rate) {
    const std::size_t win = static_cast<std::size_t>(rate / 100);
    const double threshold = 32768.0 * 0.001;
    std::vector<bool> loud;
    for (std::size_t i = 0; i + win <= samples.size(); i += win) {
        double sum = 0;
        for (std::size_t k = i; k < i + win; ++k)
            sum += static_cast<double>(samples[k]) * samples[k];
        loud.push_back(std::sqrt(sum / static_cast<double>(win)) > threshold);
    }
    std::vector<Burst> out;
    const std::size_t maxGap = 15;
    std::size_t i = 0;
    while (i < loud.size()) {
        if (!loud[i]) {
            ++i;
            continue;
        }
        std::size_t end = i, quiet = 0;
        for (std::size_t k = i; k < loud.size(); ++k) {
            if (loud[k]) {
                end = k;
                quiet = 0;
            } else if (++quiet > maxGap) {
                break;
            }
        }
        Burst b;
        b.startSeconds = static_cast<double>(i) / 100.0;
        b.lengthSeconds = static_cast<double>(end + 1 - i) / 100.0;
        const std::size_t n = static_cast<std::size_t>(rate) * 12 / 100;
        b.e5 = Goertzel(samples, i * win, n, 659.26, rate);
        b.g5 = Goertzel(samples, i * win, n, 783.99, rate);
        out.push_back(b);
        i = end + 1;
    }
    return out;
}

} // namespace xdrive
