// A stand-in for libFuzzer when building with g++: replays every input of the
// corpus folders named on the command line, then feeds the target a fixed
// number of inputs mutated from them, so every test build exercises it.
//
//   target [--iterations N] [CORPUS_DIR_OR_FILE...]
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}
// Targets may offer seeds to mutate; without them the driver starts from noise.
extern "C" __attribute__((weak)) size_t QorFuzzSeedCount()
{
    return 0;
}
extern "C" __attribute__((weak)) const char* QorFuzzSeed(size_t, size_t*)
{
    return nullptr;
}

int main(int argc, char** argv)
{
    long iterations = 10000;
    std::vector<std::filesystem::path> corpus;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--iterations") == 0 && i + 1 < argc)
            iterations = std::atol(argv[++i]);
        else if (argv[i][0] != '-')
            corpus.emplace_back(argv[i]);
    }
    LLVMFuzzerInitialize(&argc, &argv);
    std::mt19937 rng(12345);
    std::vector<std::string> pool;
    // Every committed input once, in a fixed order, then as seeds.
    std::vector<std::filesystem::path> files;
    for (const auto& place : corpus) {
        if (std::filesystem::is_directory(place)) {
            for (const auto& entry : std::filesystem::directory_iterator(place))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        }
        else {
            files.push_back(place);
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        pool.push_back(std::move(bytes));
    }
    for (size_t i = 0; i < QorFuzzSeedCount(); ++i) {
        size_t n = 0;
        const char* s = QorFuzzSeed(i, &n);
        if (s)
            pool.emplace_back(s, n);
    }
    if (pool.empty())
        pool.emplace_back();
    for (long it = 0; it < iterations; ++it) {
        std::string in = pool[rng() % pool.size()];
        const int edits = 1 + int(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            const unsigned op = rng() % 4;
            const size_t pos = in.empty() ? 0 : rng() % (in.size() + 1);
            if (op == 0 || in.empty())
                in.insert(in.begin() + std::min(pos, in.size()), char(rng()));
            else if (op == 1 && pos < in.size())
                in.erase(pos, 1 + rng() % 16);
            else if (op == 2 && pos < in.size())
                in[pos] = char(rng());
            else if (!in.empty())
                in.insert(std::min(pos, in.size()), in.substr(rng() % in.size(), 1 + rng() % 32));
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(in.data()), in.size());
        if (it % 64 == 0 && in.size() < 65536)
            pool.push_back(in);
        if (pool.size() > 256)
            pool.erase(pool.begin() + 1 + long(rng() % (pool.size() - 1)));
    }
    return 0;
}
