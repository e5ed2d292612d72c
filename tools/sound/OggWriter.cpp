/*
 * Encodes stereo samples to an Ogg Vorbis stream held in memory. Samples go into the encoder in
 * chunks, come back as blocks, turn into packets and then into pages, whose bytes are appended to
 * the result. The header packets go out first, and an empty write after the last samples closes
 * the stream.
 */
#include "tools/sound/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <stdexcept>

namespace sound {

// The frame count comes from `left`; `right` must be at least as long.
std::string encodeOgg(const std::vector<float>& left, const std::vector<float>& right, int rate, float quality,
                      int serial) {
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, rate, quality) != 0) throw std::runtime_error("vorbis: bad encoder settings");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_page page;
    ogg_packet packet;
    // A page points into memory the stream owns and reuses, so its bytes are copied before the
    // next call on the stream.
    auto writePage = [&out](const ogg_page& p) {
        out.append(reinterpret_cast<const char*>(p.header), static_cast<size_t>(p.header_len));
        out.append(reinterpret_cast<const char*>(p.body), static_cast<size_t>(p.body_len));
    };
    {
        ogg_packet header, headerComment, headerCode;
        vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
        // The flush below ends the page after the headers, as Vorbis in Ogg needs the audio to
        // start on a fresh one.
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &headerComment);
        ogg_stream_packetin(&stream, &headerCode);
        while (ogg_stream_flush(&stream, &page) != 0) writePage(page);
    }
    const size_t total = left.size();
    size_t done = 0;
    bool finished = false;
    while (!finished) {
        // 10000 frames go in as 4096, 4096 and 1808; the next round has 0, which tells the encoder
        // that the sound is over.
        const size_t chunk = std::min<size_t>(4096, total - done);
        if (chunk == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            for (size_t i = 0; i < chunk; ++i) {
                buffer[0][i] = left[done + i];
                buffer[1][i] = right[done + i];
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            done += chunk;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page)) finished = true;
                }
            }
        }
        // Ends the loop even if no page marked as the last came out; what the stream still holds
        // is flushed first.
        if (chunk == 0 && !finished) {
            while (ogg_stream_flush(&stream, &page) != 0) writePage(page);
            finished = true;
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace sound
