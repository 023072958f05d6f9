/*
 * Sets up and clears away what engine tests need on disk and in memory. The engine is built on the
 * quiet services, then its scope, and only then does the first scene run. Teardown goes the other
 * way, scope before engine.
 */
#include "test_support.h"

#include <fstream>
#include <random>

namespace test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    path = fs::temp_directory_path() / ("engine-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path);
}

TempDir::~TempDir() {
    // With an error code the removal does not throw on a file-system failure, which in a
    // destructor would end the test program.
    std::error_code ec;
    fs::remove_all(path, ec);
}

BareEngine::BareEngine() {
    engine = std::make_unique<eng::Engine>(eng::EngineDefinition{.services = quiet.services()});
    scope = std::make_unique<eng::EngineScope>(*engine);
    engine->runFirst(std::make_unique<eng::Scene>("Test"));
}

BareEngine::~BareEngine() {
    scope.reset();
    engine.reset();
}

void writePng(const std::string& path, int w, int h) {
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(sig), 8);
    const unsigned char ihdr[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    f.write(reinterpret_cast<const char*>(ihdr), 8);
    // PNG stores sizes with the highest byte first: a width of 300 becomes 0, 0, 1, 44.
    const unsigned char dims[8] = {static_cast<unsigned char>(w >> 24), static_cast<unsigned char>(w >> 16),
                                   static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w),
                                   static_cast<unsigned char>(h >> 24), static_cast<unsigned char>(h >> 16),
                                   static_cast<unsigned char>(h >> 8), static_cast<unsigned char>(h)};
    f.write(reinterpret_cast<const char*>(dims), 8);
    const unsigned char rest[9] = {8, 6, 0, 0, 0, 0, 0, 0, 0};
    f.write(reinterpret_cast<const char*>(rest), 9);
}

}  // namespace test
