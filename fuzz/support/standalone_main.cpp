// The driver of a fuzz target in the ordinary (gcc) build, where libFuzzer is not there:
// runs the target on every file of the corpus folders given, then on random mutations of
// them (bit flips, bytes changed, inserted, erased, copies cut and joined) until the time
// given in seconds is up. A sanitizer report or a crash ends the process as it would end
// libFuzzer. Prints the number of runs.
//   fuzz_NAME [--seconds N] FOLDER...
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Run(const std::string& input)
{
    // A copy of its own, so that reading past the end is seen by the sanitizer.
    std::vector<uint8_t> bytes(input.begin(), input.end());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

std::string Mutate(std::string s, const std::vector<std::string>& corpus, std::mt19937& rng)
{
    auto pick = [&](size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    int steps = 1 + (int)pick(4);
    for (int i = 0; i < steps; i++) {
        switch (pick(6)) {
        case 0:
            if (!s.empty())
                s[pick(s.size())] ^= (char)(1 << pick(8));
            break;
        case 1:
            if (!s.empty())
                s[pick(s.size())] = (char)pick(256);
            break;
        case 2:
            s.insert(pick(s.size() + 1), 1 + pick(8), (char)pick(256));
            break;
        case 3:
            if (!s.empty()) {
                size_t at = pick(s.size());
                s.erase(at, 1 + pick(s.size() - at));
            }
            break;
        case 4:
            if (!corpus.empty()) {
                const std::string& other = corpus[pick(corpus.size())];
                s = s.substr(0, pick(s.size() + 1)) + other.substr(pick(other.size() + 1));
            }
            break;
        default:
            if (!s.empty()) {
                size_t at = pick(s.size());
                s.insert(pick(s.size() + 1), s.substr(at, 1 + pick(16)));
            }
            break;
        }
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    double seconds = 0;
    std::vector<std::string> corpus;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
            continue;
        }
        std::error_code ec;
        std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p, ec)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(p, ec))
                if (e.is_regular_file())
                    corpus.push_back(ReadAll(e.path()));
        } else if (std::filesystem::is_regular_file(p, ec)) {
            corpus.push_back(ReadAll(p));
        }
    }
    long runs = 0;
    for (const std::string& input : corpus) {
        Run(input);
        runs++;
    }
    std::mt19937 rng(12345);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        std::string base = corpus.empty() ? std::string() : corpus[std::uniform_int_distribution<size_t>(0, corpus.size() - 1)(rng)];
        for (int i = 0; i < 64; i++, runs++)
            Run(Mutate(base, corpus, rng));
    }
    std::printf("%ld runs (%zu from the corpus)\n", runs, corpus.size());
    return 0;
}
