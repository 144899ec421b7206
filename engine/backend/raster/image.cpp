#include "engine/backend/raster/image.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "engine/backend/raster/file.h"

namespace raster {

Image::Image(int w, int h, Rgba fill) : width(w > 0 ? w : 0), height(h > 0 ? h : 0) {
    pixels.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
}

namespace {

// Anything larger is a corrupt header, not a picture this game would ever load.
constexpr long kMaxDimension = 16384;
constexpr std::size_t kMaxFileBytes = 256u << 20;

bool fail(std::string* error, const std::string& path, const std::string& problem) {
    if (error) *error = path + ": " + problem;
    return false;
}

bool isPng(const std::vector<uint8_t>& b) {
    return b.size() >= 8 && png_sig_cmp(b.data(), 0, 8) == 0;
}

bool isJpeg(const std::vector<uint8_t>& b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// libpng's simplified API keeps its own setjmp guard around every call, so an error comes back
// as a return value with the reason in `message` instead of ending the process.
bool decodePng(const std::vector<uint8_t>& bytes, Image& out, std::string& problem) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        problem = png.message;
        png_image_free(&png);
        return false;
    }
    if (png.width == 0 || png.height == 0 || png.width > kMaxDimension ||
        png.height > kMaxDimension) {
        problem = "unreasonable image size";
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    Image img;
    img.width = static_cast<int>(png.width);
    img.height = static_cast<int>(png.height);
    img.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, img.pixels.data(), 0, nullptr)) {
        problem = png.message;
        png_image_free(&png);
        return false;
    }
    out = std::move(img);
    return true;
}

// libjpeg reports errors through error_exit, whose default calls exit(). Ours formats the
// message and jumps back to the call that started the work.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Level -1 is "corrupt data, carrying on": libjpeg would fill the rest of a truncated file
// with grey and report success. A damaged picture is an error for us, so treat it as one;
// trace messages (level >= 0) are dropped instead of going to stderr.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
    if (level < 0) jpegErrorExit(cinfo);
}

void installJpegErrors(JpegError& err) {
    jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegEmitMessage;
    err.message[0] = '\0';
}

// Everything that outlives a longjmp lives in the caller's frame and is reached through
// pointers, so no automatic object of the function that calls setjmp changes after it.
struct JpegDecodeJob {
    const std::vector<uint8_t>* bytes;
    Image* image;
    JpegError err;
    jpeg_decompress_struct cinfo;
};

bool runJpegDecode(JpegDecodeJob* job) {
    job->cinfo.err = &job->err.mgr;
    installJpegErrors(job->err);
    if (setjmp(job->err.jump)) {
        jpeg_destroy_decompress(&job->cinfo);
        return false;
    }
    jpeg_create_decompress(&job->cinfo);
    jpeg_mem_src(&job->cinfo, job->bytes->data(), static_cast<unsigned long>(job->bytes->size()));
    jpeg_read_header(&job->cinfo, TRUE);
    if (job->cinfo.image_width > kMaxDimension || job->cinfo.image_height > kMaxDimension) {
        std::snprintf(job->err.message, sizeof job->err.message, "unreasonable image size");
        jpeg_destroy_decompress(&job->cinfo);
        return false;
    }
    job->cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&job->cinfo);
    Image& img = *job->image;
    img.width = static_cast<int>(job->cinfo.output_width);
    img.height = static_cast<int>(job->cinfo.output_height);
    img.pixels.resize(static_cast<size_t>(img.width) * img.height * 4);
    while (job->cinfo.output_scanline < job->cinfo.output_height) {
        JSAMPROW row = &img.pixels[static_cast<size_t>(job->cinfo.output_scanline) * img.width * 4];
        jpeg_read_scanlines(&job->cinfo, &row, 1);
    }
    jpeg_finish_decompress(&job->cinfo);
    jpeg_destroy_decompress(&job->cinfo);
    return true;
}

bool decodeJpeg(const std::vector<uint8_t>& bytes, Image& out, std::string& problem) {
    Image img;
    JpegDecodeJob job{};
    job.bytes = &bytes;
    job.image = &img;
    if (!runJpegDecode(&job)) {
        problem = job.err.message[0] ? job.err.message : "corrupt JPEG data";
        return false;
    }
    out = std::move(img);
    return true;
}

// Collects the compressed stream in a vector owned by the caller, so nothing leaks when
// compression stops half-way.
struct VectorDestination {
    jpeg_destination_mgr mgr;
    std::vector<uint8_t>* out;
    JOCTET buffer[16384];
};

void destInit(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<VectorDestination*>(cinfo->dest);
    d->mgr.next_output_byte = d->buffer;
    d->mgr.free_in_buffer = sizeof d->buffer;
}

boolean destEmpty(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<VectorDestination*>(cinfo->dest);
    d->out->insert(d->out->end(), d->buffer, d->buffer + sizeof d->buffer);
    d->mgr.next_output_byte = d->buffer;
    d->mgr.free_in_buffer = sizeof d->buffer;
    return TRUE;
}

void destTerm(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<VectorDestination*>(cinfo->dest);
    d->out->insert(d->out->end(), d->buffer,
                   d->buffer + (sizeof d->buffer - d->mgr.free_in_buffer));
}

struct JpegEncodeJob {
    const Image* image;
    int quality;
    VectorDestination dest;
    JpegError err;
    jpeg_compress_struct cinfo;
};

bool runJpegEncode(JpegEncodeJob* job) {
    job->cinfo.err = &job->err.mgr;
    installJpegErrors(job->err);
    if (setjmp(job->err.jump)) {
        jpeg_destroy_compress(&job->cinfo);
        return false;
    }
    jpeg_create_compress(&job->cinfo);
    job->dest.mgr.init_destination = destInit;
    job->dest.mgr.empty_output_buffer = destEmpty;
    job->dest.mgr.term_destination = destTerm;
    job->cinfo.dest = &job->dest.mgr;
    const Image& img = *job->image;
    job->cinfo.image_width = static_cast<JDIMENSION>(img.width);
    job->cinfo.image_height = static_cast<JDIMENSION>(img.height);
    job->cinfo.input_components = 4;
    job->cinfo.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&job->cinfo);
    jpeg_set_quality(&job->cinfo, job->quality, TRUE);
    jpeg_start_compress(&job->cinfo, TRUE);
    while (job->cinfo.next_scanline < job->cinfo.image_height) {
        // libjpeg's API takes non-const rows but only reads them when compressing.
        JSAMPROW row = const_cast<JSAMPROW>(
            &img.pixels[static_cast<size_t>(job->cinfo.next_scanline) * img.width * 4]);
        jpeg_write_scanlines(&job->cinfo, &row, 1);
    }
    jpeg_finish_compress(&job->cinfo);
    jpeg_destroy_compress(&job->cinfo);
    return true;
}

bool checkImage(const Image& img, std::string& problem) {
    if (img.empty()) {
        problem = "empty image";
        return false;
    }
    if (img.pixels.size() != static_cast<size_t>(img.width) * img.height * 4) {
        problem = "pixel buffer does not match the image size";
        return false;
    }
    return true;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& problem) {
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        problem = std::string("cannot create file: ") + std::strerror(errno);
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        problem = "write error";
        return false;
    }
    return true;
}

bool decodeFile(const std::string& path, Image& out, std::string* error) {
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!readWholeFile(path, bytes, problem, kMaxFileBytes)) return fail(error, path, problem);
    if (bytes.empty()) return fail(error, path, "empty file");
    bool ok = false;
    if (isPng(bytes)) {
        ok = decodePng(bytes, out, problem);
    } else if (isJpeg(bytes)) {
        ok = decodeJpeg(bytes, out, problem);
    } else {
        problem = "not a PNG or JPEG";
    }
    return ok || fail(error, path, problem);
}

}  // namespace

// A picture that cannot be read is one line and the game goes on as for a missing one, so
// nothing may escape from here, not even an allocation that fails.
bool loadImage(const std::string& path, Image& out, std::string* error) try {
    return decodeFile(path, out, error);
} catch (const std::exception& e) {
    return fail(error, path, std::string("cannot read: ") + e.what());
}

bool savePng(const std::string& path, const Image& img, std::string* error) {
    std::string problem;
    if (!checkImage(img, problem)) return fail(error, path, problem);
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(img.width);
    png.height = static_cast<png_uint_32>(img.height);
    png.format = PNG_FORMAT_RGBA;
    // Encode to memory first so that a failure never leaves half a file behind. The buffer is
    // libpng's worst case, which saves compressing twice to learn the size.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, img.pixels.data(), 0, nullptr)) {
        problem = png.message;
        png_image_free(&png);
        return fail(error, path, problem);
    }
    bytes.resize(size);
    return writeFile(path, bytes, problem) || fail(error, path, problem);
}

bool saveJpeg(const std::string& path, const Image& img, int quality, std::string* error) {
    std::string problem;
    if (!checkImage(img, problem)) return fail(error, path, problem);
    std::vector<uint8_t> bytes;
    JpegEncodeJob job{};
    job.image = &img;
    job.quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    job.dest.out = &bytes;
    if (!runJpegEncode(&job)) return fail(error, path, job.err.message);
    return writeFile(path, bytes, problem) || fail(error, path, problem);
}

}  // namespace raster
