#include "platform/movie.h"

#include "platform/picture.h"
#include "platform/work_limits.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

// --- ownership of the FFmpeg objects ---

struct CodecContextFree
{
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct FrameFree
{
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct PacketFree
{
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct SwsFree
{
    void operator()(SwsContext *s) const { sws_freeContext(s); }
};
// The output context and the file it writes; closing the file never throws.
struct FormatFree
{
    void operator()(AVFormatContext *f) const
    {
        if (f->pb && !(f->oformat->flags & AVFMT_NOFILE))
            avio_closep(&f->pb);
        avformat_free_context(f);
    }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using SwsPtr = std::unique_ptr<SwsContext, SwsFree>;
using FormatPtr = std::unique_ptr<AVFormatContext, FormatFree>;

std::string avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

[[noreturn]] void fail(const std::string &what, int code)
{
    throw PlatformException(what + ": " + avError(code));
}

void check(int code, const char *what)
{
    if (code < 0)
        fail(what, code);
}

// The encoders offered, in the order of the dialog.
struct EncoderInfo
{
    const char *name;
    const char *label;
    bool hasQuality;
    AVPixelFormat format;
    bool evenSize; // the pixel format halves the chroma planes
};

const EncoderInfo encoders[] = {
    {"qtrle", "Animation (lossless)", false, AV_PIX_FMT_RGB24, false},
    {"png", "PNG (lossless)", false, AV_PIX_FMT_RGB24, false},
    {"libx264", "H.264", true, AV_PIX_FMT_YUV420P, true},
    {"mjpeg", "Motion JPEG", true, AV_PIX_FMT_YUVJ420P, true},
};

const EncoderInfo *findEncoder(const std::string &name)
{
    for (const auto &e : encoders)
        if (name == e.name)
            return &e;
    return nullptr;
}

// --- the writer that the movie and its track share ---

class MovieWriter
{
public:
    MovieWriter(FormatPtr format, std::string path)
        : format_(std::move(format))
        , path_(std::move(path))
    { }

    // A movie let go unfinished is finished, unless it is abandoned: let go while its work is
    // stopping, while a failure passes, or after its own writing failed. Draining the encoder then
    // would be seconds of work for a file its caller removes; the file is only closed.
    ~MovieWriter()
    {
        if (failed_ || WorkLimits::stopping() || std::uncaught_exceptions() > exceptionsAtStart_)
            return;
        try {
            finish();
        } catch (...) {
            // The file stays incomplete; the caller learns it from Finish or FrameCount.
        }
    }

    bool addTrack(int32_t width, int32_t height, double rate)
    {
        if (stream_ || width < 1 || height < 1 || width > 16384 || height > 16384 || !(rate > 0)
            || !std::isfinite(rate))
            return false;
        stream_ = avformat_new_stream(format_.get(), nullptr);
        if (!stream_)
            return false;
        width_ = width;
        height_ = height;
        rate_ = av_d2q(rate, 100000);
        return true;
    }

    bool selectSettings()
    {
        if (headerWritten_)
            throw PlatformException("The compression settings are already chosen.");
        const auto offered = availableMovieEncoders();
        if (offered.empty())
            throw PlatformException("No movie encoder is available.");
        CompressionSettings settings;
        settings.encoder = offered.front().name;
        if (!compressionDialog().choose(offered, settings))
            return false;
        open(settings);
        return true;
    }

    void append(const QImage &picture)
    {
        if (!encoder_)
            throw PlatformException("The compression settings were not chosen.");
        if (finished_)
            throw PlatformException("The movie is already finished.");
        if (picture.width() != width_ || picture.height() != height_)
            throw PlatformException("The picture is not the size of the movie's frames.");

        QImage converted;
        const QImage *source = &picture;
        if (picture.format() != QImage::Format_ARGB32
            && picture.format() != QImage::Format_ARGB32_Premultiplied
            && picture.format() != QImage::Format_RGB32) {
            converted = picture.convertToFormat(QImage::Format_RGB32);
            source = &converted;
        }

        const uint8_t *planes[4] = {};
        int strides[4] = {};
        if (staging_.empty()) {
            planes[0] = source->constBits();
            strides[0] = static_cast<int>(source->bytesPerLine());
        } else {
            // Padded to an even size: the picture's rows over a white background.
            const size_t row = size_t(width_) * 4;
            for (int y = 0; y < height_; ++y)
                std::memcpy(staging_.data() + size_t(y) * stagingStride_, source->constScanLine(y),
                            row);
            planes[0] = staging_.data();
            strides[0] = stagingStride_;
        }

        const FailureMark mark(failed_);
        check(av_frame_make_writable(frame_.get()), "Could not prepare the frame");
        sws_scale(sws_.get(), planes, strides, 0, encoder_->height, frame_->data, frame_->linesize);
        // A 4K frame's conversion and its encoding take a while each: a step between. A stop
        // here leaves the frame uncounted and the writer failed, as a stop while encoding does.
        WorkLimits::check();
        frame_->pts = nextPts_++;
        encode(frame_.get());
        ++frames_;
    }

    // Every packet of the drain is a step of the work: the encoder may hold many frames (all of a
    // short movie), and their encoding must stop at a cancel or the memory limit.
    void finish()
    {
        if (finished_)
            return;
        finished_ = true;
        const FailureMark mark(failed_);
        if (headerWritten_) {
            WorkLimits::check();
            encode(nullptr);
            check(av_write_trailer(format_.get()), "Could not finish the movie file");
        }
        if (format_->pb) {
            WorkLimits::check();
            avio_flush(format_->pb);
            const int error = format_->pb->error;
            check(avio_closep(&format_->pb), "Could not close the movie file");
            check(error, "Could not write the movie file");
        }
    }

    int32_t frames() const { return frames_; }

private:
    void open(const CompressionSettings &settings)
    {
        const EncoderInfo *info = findEncoder(settings.encoder);
        const AVCodec *codec = info ? avcodec_find_encoder_by_name(info->name) : nullptr;
        if (!codec)
            throw PlatformException("The encoder " + settings.encoder + " is not available.");

        const int32_t w = info->evenSize ? (width_ + 1) / 2 * 2 : width_;
        const int32_t h = info->evenSize ? (height_ + 1) / 2 * 2 : height_;

        CodecContextPtr enc(avcodec_alloc_context3(codec));
        if (!enc)
            throw PlatformException("Could not allocate the encoder.");
        enc->width = w;
        enc->height = h;
        enc->pix_fmt = info->format;
        enc->time_base = av_inv_q(rate_);
        enc->framerate = rate_;
        enc->sample_aspect_ratio = AVRational {1, 1};
        enc->gop_size = 32;
        const int quality = std::clamp(settings.quality, 1, 100);
        if (settings.encoder == "libx264") {
            // 100 is crf 0 (best), 1 is crf 51.
            const double crf = std::round((100 - quality) * 51.0 / 99.0);
            av_opt_set_double(enc->priv_data, "crf", crf, 0);
            av_opt_set(enc->priv_data, "preset", "medium", 0);
            // What the encoder holds grows with the frames it looks ahead and the frames its
            // threads work on, 20 to 40 MiB each at 3840 x 2160: the preset's 40 frames ahead on
            // a dozen frame threads passed 1 GiB. Threads that share one frame in slices hold no
            // frames of their own, and more than 8 slices would cost compression for little
            // speed. The frames ahead are planned at once when the movie ends, in one call that
            // no stop can cut short: 5 keep that call short and compress these drawings as well
            // as 40.
            av_opt_set_int(enc->priv_data, "rc-lookahead", 5, 0);
            enc->thread_type = FF_THREAD_SLICE;
            enc->thread_count = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
        } else if (settings.encoder == "mjpeg") {
            // 100 is qscale 2 (best), 1 is qscale 31.
            const int q = 2 + (100 - quality) * 29 / 99;
            enc->flags |= AV_CODEC_FLAG_QSCALE;
            enc->global_quality = FF_QP2LAMBDA * q;
            enc->color_range = AVCOL_RANGE_JPEG;
        }
        if (format_->oformat->flags & AVFMT_GLOBALHEADER)
            enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        check(avcodec_open2(enc.get(), codec, nullptr), "Could not open the encoder");

        check(avcodec_parameters_from_context(stream_->codecpar, enc.get()),
              "Could not set up the video track");
        stream_->time_base = enc->time_base;
        stream_->avg_frame_rate = rate_;
        stream_->r_frame_rate = rate_;

        FramePtr frame(av_frame_alloc());
        PacketPtr packet(av_packet_alloc());
        if (!frame || !packet)
            throw PlatformException("Could not allocate a frame.");
        frame->format = enc->pix_fmt;
        frame->width = w;
        frame->height = h;
        check(av_frame_get_buffer(frame.get(), 0), "Could not allocate a frame");

        SwsPtr sws(sws_getContext(w, h, AV_PIX_FMT_RGB32, w, h, enc->pix_fmt, SWS_POINT, nullptr,
                                  nullptr, nullptr));
        if (!sws)
            throw PlatformException("Could not set up the picture conversion.");
        if (info->format != AV_PIX_FMT_RGB24) {
            // RGB to YUV with the range the encoder expects.
            const int *coefficients = sws_getCoefficients(SWS_CS_ITU601);
            const int full = enc->pix_fmt == AV_PIX_FMT_YUVJ420P ? 1 : 0;
            sws_setColorspaceDetails(sws.get(), coefficients, 1, coefficients, full, 0, 1 << 16,
                                     1 << 16);
        }

        if (w != width_ || h != height_) {
            stagingStride_ = w * 4;
            staging_.assign(size_t(stagingStride_) * h, 0xFF);
        }

        check(avformat_write_header(format_.get(), nullptr), "Could not write the movie header");
        headerWritten_ = true;
        encoder_ = std::move(enc);
        frame_ = std::move(frame);
        packet_ = std::move(packet);
        sws_ = std::move(sws);
    }

    // Sends one frame (null: the end) and writes every packet the encoder gives back.
    void encode(AVFrame *frame)
    {
        check(avcodec_send_frame(encoder_.get(), frame), "Could not encode a frame");
        for (;;) {
            const int got = avcodec_receive_packet(encoder_.get(), packet_.get());
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return;
            check(got, "Could not encode a frame");
            av_packet_rescale_ts(packet_.get(), encoder_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            const int written = av_interleaved_write_frame(format_.get(), packet_.get());
            av_packet_unref(packet_.get());
            check(written, "Could not write a frame");
            WorkLimits::check();
        }
    }

    // Marks the writer failed when its scope is left by an exception (a stop included).
    class FailureMark
    {
    public:
        explicit FailureMark(bool &failed)
            : failed_(failed)
        { }
        ~FailureMark()
        {
            if (std::uncaught_exceptions() > exceptions_)
                failed_ = true;
        }
        FailureMark(const FailureMark &) = delete;
        FailureMark &operator=(const FailureMark &) = delete;

    private:
        bool &failed_;
        const int exceptions_ = std::uncaught_exceptions();
    };

    FormatPtr format_;
    std::string path_;
    AVStream *stream_ = nullptr; // owned by the format context
    int32_t width_ = 0;
    int32_t height_ = 0;
    AVRational rate_ {32, 1};
    CodecContextPtr encoder_;
    FramePtr frame_;
    PacketPtr packet_;
    SwsPtr sws_;
    std::vector<uint8_t> staging_;
    int stagingStride_ = 0;
    int64_t nextPts_ = 0;
    int32_t frames_ = 0;
    bool headerWritten_ = false;
    bool finished_ = false;
    // Writing a frame or the end failed (or was stopped): the file is no movie.
    bool failed_ = false;
    // Failures already passing when the writer was made are none of its own.
    const int exceptionsAtStart_ = std::uncaught_exceptions();
};

class FfmpegTrack : public QTVideoTrack
{
public:
    explicit FfmpegTrack(std::shared_ptr<MovieWriter> writer)
        : writer_(std::move(writer))
    { }
    bool SelectCompressionSettings(const Picture *) override { return writer_->selectSettings(); }
    void AppendPicture(const Picture &picture) override { writer_->append(picture.image()); }
    void AppendImage(const QImage &image) override { writer_->append(image); }

private:
    std::shared_ptr<MovieWriter> writer_;
};

class FfmpegMovie : public EditableMovie
{
public:
    explicit FfmpegMovie(std::shared_ptr<MovieWriter> writer)
        : writer_(std::move(writer))
    { }

    Ref<QTVideoTrack> NewVideoTrack(int32_t width, int32_t height, double frameRate) override
    {
        if (!writer_->addTrack(width, height, frameRate))
            return nullptr;
        return makeRef<FfmpegTrack>(writer_);
    }
    void Finish() override { writer_->finish(); }
    int32_t FrameCount() const override { return writer_->frames(); }

private:
    // Shared with the track: the file is finished when the last of the two lets go.
    std::shared_ptr<MovieWriter> writer_;
};

class FfmpegFacility : public MovieFacility
{
public:
    bool Available() override { return !availableMovieEncoders().empty(); }

    Ref<EditableMovie> CreateMovie(const FolderItem &file) override
    {
        // The library's own chatter on stderr is not the system log; failures come back as
        // exceptions with the library's reason.
        static const bool quiet = (av_log_set_level(AV_LOG_ERROR), true);
        (void)quiet;
        if (file.path().empty())
            return nullptr;
        // Named as a file: a relative name like "take:2.mov" must not be read as a protocol.
        const std::string url = "file:" + file.path();
        AVFormatContext *raw = nullptr;
        if (avformat_alloc_output_context2(&raw, nullptr, "mov", url.c_str()) < 0 || !raw)
            return nullptr;
        FormatPtr format(raw);
        if (avio_open(&format->pb, url.c_str(), AVIO_FLAG_WRITE) < 0)
            return nullptr;
        return makeRef<FfmpegMovie>(std::make_shared<MovieWriter>(std::move(format), file.path()));
    }
};

// Takes the proposal as it stands.
class DefaultDialog : public CompressionDialog
{
public:
    bool choose(const std::vector<MovieEncoder> &, CompressionSettings &) override { return true; }
};

FfmpegFacility theFfmpegFacility;
MovieFacility *currentFacility = &theFfmpegFacility;
DefaultDialog defaultDialog;
CompressionDialog *currentDialog = &defaultDialog;
thread_local CompressionDialog *threadDialog = nullptr;

} // namespace

std::vector<MovieEncoder> availableMovieEncoders()
{
    std::vector<MovieEncoder> out;
    for (const auto &e : encoders)
        if (avcodec_find_encoder_by_name(e.name))
            out.push_back({e.name, e.label, e.hasQuality});
    return out;
}

void setCompressionDialog(CompressionDialog *dialog)
{
    currentDialog = dialog ? dialog : &defaultDialog;
}

CompressionDialog &compressionDialog()
{
    return threadDialog ? *threadDialog : *currentDialog;
}

ScopedCompressionDialog::ScopedCompressionDialog(CompressionDialog *dialog)
    : previous_(currentDialog)
{
    setCompressionDialog(dialog);
}

ScopedCompressionDialog::~ScopedCompressionDialog()
{
    currentDialog = previous_;
}

ScopedThreadCompressionDialog::ScopedThreadCompressionDialog(CompressionDialog *dialog)
    : previous_(threadDialog)
{
    threadDialog = dialog;
}

ScopedThreadCompressionDialog::~ScopedThreadCompressionDialog()
{
    threadDialog = previous_;
}

MovieFacility &ffmpegMovieFacility()
{
    return theFfmpegFacility;
}

void setMovieFacility(MovieFacility *facility)
{
    currentFacility = facility ? facility : &theFfmpegFacility;
}

MovieFacility &movieFacility()
{
    return *currentFacility;
}

ScopedMovieFacility::ScopedMovieFacility(MovieFacility *facility)
    : previous_(currentFacility)
{
    setMovieFacility(facility);
}

ScopedMovieFacility::~ScopedMovieFacility()
{
    currentFacility = previous_;
}

Ref<EditableMovie> CreateMovie(const FolderItem &file)
{
    return movieFacility().CreateMovie(file);
}

bool MovieFacilityAvailable()
{
    return movieFacility().Available();
}
