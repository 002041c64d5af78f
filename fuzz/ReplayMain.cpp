// Runs a fuzz target over files instead of libFuzzer: each argument is a file, or a folder whose
// files (not its subfolders, nor the files whose names begin with a dot, such as the .keep of an
// empty folder) are taken in name order. A target that fails aborts the run; an argument that does
// not exist fails it, so that a folder of regressions that went missing is not a run that passed.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

bool isInput(const std::filesystem::directory_entry &entry)
{
    return entry.is_regular_file() && !entry.path().filename().string().starts_with('.');
}

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path &argument)
{
    std::vector<std::filesystem::path> inputs;
    if (!std::filesystem::is_directory(argument))
        return {argument};
    for (const auto &entry : std::filesystem::directory_iterator(argument))
        if (isInput(entry))
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

} // namespace

int main(int argc, char **argv)
{
    int replayed = 0;
    for (int k = 1; k < argc; ++k) {
        if (!std::filesystem::exists(argv[k])) {
            std::fprintf(stderr, "%s: no such file or folder to replay\n", argv[k]);
            return 1;
        }
        for (const std::filesystem::path &input : inputsOf(argv[k])) {
            std::ifstream file(input, std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            if (!file.good() && !file.eof()) {
                std::fprintf(stderr, "Cannot read %s\n", input.c_str());
                return 1;
            }
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    std::printf("%d inputs replayed\n", replayed);
    // A corpus with nothing in it is not a run that passed.
    return replayed > 0 ? 0 : 1;
}
