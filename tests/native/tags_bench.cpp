// Tags read per second by the core and by TagLib over the same files in the same run.
// Run by hand on a corpus from make_corpus.py --bench:
//   python3 tests/manager/media/make_corpus.py --bench 2000 /tmp/tagbench
//   build/native/tags_bench /tmp/tagbench [rounds]
// TagLib reads tags only (no audio properties), through FileRef as a program would.
#include "tags_io.h"

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tags_bench DIR [rounds]\n");
        return 2;
    }
    std::string dir = argv[1];
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::vector<ManifestRow> rows = ReadManifest(dir);
    if (rows.empty()) {
        std::fprintf(stderr, "no manifest.tsv in %s\n", dir.c_str());
        return 2;
    }
    std::vector<std::string> paths;
    for (const ManifestRow& row : rows)
        paths.push_back(dir + "/" + row.file);

    // Both readers once first, so that every file is in the page cache.
    long reads = 0, agree = 0;
    for (const std::string& path : paths) {
        TagInfo info;
        int n = 0;
        ReadFileTags(path, info, &n);
        reads += n;
        TagLib::FileRef ref(path.c_str(), false);
        if (!ref.isNull() && ref.tag() && ref.tag()->title().to8Bit(true) == Utf8(info.title)) ++agree;
    }

    double bestOurs = 1e9, bestTaglib = 1e9;
    unsigned sink = 0;
    for (int r = 0; r < rounds; ++r) {
        auto t = std::chrono::steady_clock::now();
        for (const std::string& path : paths) {
            TagInfo info;
            ReadFileTags(path, info);
            sink += info.track + static_cast<unsigned>(info.title.size());
        }
        bestOurs = std::min(bestOurs, Seconds(t));
        t = std::chrono::steady_clock::now();
        for (const std::string& path : paths) {
            TagLib::FileRef ref(path.c_str(), false);
            if (!ref.isNull() && ref.tag()) sink += ref.tag()->track() + ref.tag()->title().size();
        }
        bestTaglib = std::min(bestTaglib, Seconds(t));
    }
    double n = static_cast<double>(paths.size());
    std::printf("files: %zu, best of %d rounds, page cache warm (checksum %u)\n", paths.size(), rounds, sink);
    std::printf("core:   %9.0f files/s  %6.1f us/file  %.2f reads/file\n", n / bestOurs, bestOurs / n * 1e6, reads / n);
    std::printf("TagLib: %9.0f files/s  %6.1f us/file\n", n / bestTaglib, bestTaglib / n * 1e6);
    // FileRef gives a WAVE file's ID3v2 tag only, not its INFO list, and TagLib's own
    // faults (tags_taglib.cpp) read less: those files account for the titles that differ.
    std::printf("core / TagLib speed: %.2fx; titles the same as TagLib's FileRef gives: %ld of %zu\n",
                bestTaglib / bestOurs, agree, paths.size());
    return 0;
}
