#pragma once
// The length of MPEG audio (layers I, II and III, MPEG 1, 2 and 2.5): from the frame
// count of a Xing, Info or VBRI header in the first frame, else from the size of the
// audio at the bit rate of its first frames.
#include "manager/media/TagRange.h"

#include <cstdint>

// What the first frames of a stream tell about its length.
struct MpegStream {
    uint64_t audioStart = 0;  // offset of the first frame that holds audio
    // The frames from there that lie wholly in the first kilobytes after it, and their
    // bytes: their average size stands for every frame's.
    uint32_t sampledFrames = 0;
    uint64_t sampledBytes = 0;
    uint32_t sampleRate = 0;
    uint32_t samplesPerFrame = 0;
    uint32_t minFrameSize = 0;  // the smallest frame of this version and layer
    uint32_t frames = 0;        // from a Xing, Info or VBRI header; 0 without one
    uint32_t trimmed = 0;       // encoder delay and padding from a LAME tag, in samples
};

// Whether a frame begins at pos of range: a frame header followed, where the frame
// ends, by another of the same version, layer and sample rate, or by the end of the
// range.
bool IsMpegFrame(const TagRange& range, uint64_t pos);

// Finds the first frame (as IsMpegFrame) at offset start of range or after zero bytes
// in the few kilobytes after it. False when there is none.
bool FindMpegStream(const TagRange& range, uint64_t start, MpegStream& stream);

// The duration by the header's frame count, less the encoder delay and padding; 0
// without a count, or when the bytes from audioStart to fileEnd could not hold that
// many frames.
int64_t MpegCountedDuration(const MpegStream& stream, uint64_t fileEnd);

// The duration of the bytes from audioStart to audioEnd (where the tags after the audio
// begin) in frames of the sampled frames' average size. That is the bit rate of a
// constant-rate stream; it comes closer than the first frame's alone for a variable
// rate, whose first frame (of silence, or the encoder's first) can be far off.
int64_t MpegEstimatedDuration(const MpegStream& stream, uint64_t audioEnd);
