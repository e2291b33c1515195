// The inputs a kept window has served, and their writing out when a sanitizer reports.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "afxprocscan.h"
#include "fuzz_support.h"

namespace {

std::vector<std::string>& Inputs()
{
    static std::vector<std::string>* inputs = new std::vector<std::string>(); // lives to the exit
    return *inputs;
}

} // namespace

namespace fuzzsupport {

void RememberInput(const uint8_t* data, size_t size)
{
    if (WindowInputs() > 1)
        Inputs().emplace_back(reinterpret_cast<const char*>(data), size);
}

void ForgetInputs()
{
    Inputs().clear();
}

} // namespace fuzzsupport

// Called by AddressSanitizer when it is about to report: the kept window's inputs go to
// files, so the state that led there can be built again.
extern "C" void __asan_on_error()
{
    const std::vector<std::string>& inputs = Inputs();
    if (inputs.size() < 2)
        return; // the input alone, which the fuzzer keeps itself
    const char* folder = std::getenv("VORNASIL_FUZZ_HISTORY");
    std::string prefix = std::string(folder && *folder ? folder : ".") + "/history-"
        + std::to_string(platform::CurrentProcessId()) + "-";
    for (size_t i = 0; i < inputs.size(); i++) {
        char number[32];
        std::snprintf(number, sizeof number, "%06zu", i);
        if (FILE* f = std::fopen((prefix + number).c_str(), "wb")) {
            std::fwrite(inputs[i].data(), 1, inputs[i].size(), f);
            std::fclose(f);
        }
    }
    std::fprintf(stderr, "the window's %zu inputs so far: %s*\n", inputs.size(), prefix.c_str());
}
