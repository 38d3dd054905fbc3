/*
 * An in-memory zip archive through libzip. The writer opens an archive on an empty growable buffer
 * source and adds each entry as a buffer source over bytes it keeps. On finish it closes the
 * archive and reads the finished bytes back out of that buffer. The reader opens a buffer source
 * over the bytes it holds and inflates entries from it. In the writer, the first failing step
 * marks it failed, after which add returns false and finish returns nullopt.
 */
#include "io/zip_archive.h"

#include <zip.h>

#include <algorithm>

namespace ruvel::io {

struct ZipWriter::Impl {
    zip_source_t* buffer = nullptr;
    zip_t* archive = nullptr;
    std::vector<QByteArray> data;  // libzip reads the entries' bytes at close
    // Set on the first libzip failure, and never cleared.
    bool failed = false;
};

ZipWriter::ZipWriter() : d_(std::make_unique<Impl>()) {
    zip_error_t error;
    zip_error_init(&error);
    // An empty, growable source that libzip writes the whole archive into when it closes.
    d_->buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (d_->buffer) {
        d_->archive = zip_open_from_source(d_->buffer, ZIP_TRUNCATE, &error);
        if (d_->archive)
            zip_source_keep(d_->buffer);  // still needed after the archive closes
        else {
            // The archive never took the source, so it is freed here.
            zip_source_free(d_->buffer);
            d_->buffer = nullptr;
        }
    }
    zip_error_fini(&error);
    d_->failed = d_->archive == nullptr;
}

ZipWriter::~ZipWriter() {
    // zip_discard drops an unfinished archive without writing anything; after a successful finish
    // only the kept buffer is left to free.
    if (d_->archive) zip_discard(d_->archive);
    if (d_->buffer) zip_source_free(d_->buffer);
}

bool ZipWriter::add(const QString& name, const QByteArray& data, bool compress) {
    if (d_->failed) return false;
    // libzip reads this copy only when it closes the archive, so the copy stays in d_->data until
    // then.
    d_->data.push_back(data);
    const QByteArray& kept = d_->data.back();
    zip_source_t* source =
        zip_source_buffer(d_->archive, kept.constData(), static_cast<zip_uint64_t>(kept.size()), 0);
    // Returns false and marks the writer failed in a single step.
    if (!source) return !(d_->failed = true);
    const zip_int64_t index =
        zip_file_add(d_->archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // A source that zip_file_add refused still belongs to the caller.
        zip_source_free(source);
        return !(d_->failed = true);
    }
    const auto i = static_cast<zip_uint64_t>(index);
    // No extra fields: readers find the mimetype's text at a fixed offset.
    zip_file_extra_field_delete(d_->archive, i, ZIP_EXTRA_FIELD_ALL, ZIP_FL_LOCAL | ZIP_FL_CENTRAL);
    if (zip_set_file_compression(d_->archive, i, compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0)
        return !(d_->failed = true);
    return true;
}

std::optional<QByteArray> ZipWriter::finish() {
    if (d_->failed) return std::nullopt;
    // Compression and the reading of every entry's bytes happen here. If it fails, the archive
    // stays set and the destructor discards it.
    const int closed = zip_close(d_->archive);
    if (closed != 0) return std::nullopt;
    d_->archive = nullptr;
    zip_source_t* src = d_->buffer;
    // The kept buffer now holds the whole archive. Its size is found by seeking to the end, and
    // then it is read back from the start.
    if (zip_source_open(src) != 0) return std::nullopt;
    QByteArray out;
    bool good = zip_source_seek(src, 0, SEEK_END) == 0;
    const zip_int64_t size = good ? zip_source_tell(src) : -1;
    good = good && size >= 0 && zip_source_seek(src, 0, SEEK_SET) == 0;
    if (good) {
        out.resize(static_cast<qsizetype>(size));
        good = zip_source_read(src, out.data(), static_cast<zip_uint64_t>(size)) == size;
    }
    zip_source_close(src);
    if (!good) return std::nullopt;
    return out;
}

struct ZipReader::Impl {
    QByteArray bytes;
    zip_t* archive = nullptr;
};

ZipReader::ZipReader(QByteArray bytes) : d_(std::make_unique<Impl>()) {
    d_->bytes = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    // The source reads d_->bytes where they lie, so the reader keeps those bytes for as long as
    // the archive is open.
    zip_source_t* src = zip_source_buffer_create(
        d_->bytes.constData(), static_cast<zip_uint64_t>(d_->bytes.size()), 0, &error);
    if (src) {
        // ZIP_CHECKCONS makes the open refuse an archive whose directory is inconsistent, so ok()
        // is false for such an archive.
        d_->archive = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!d_->archive) zip_source_free(src);
    }
    zip_error_fini(&error);
}

ZipReader::~ZipReader() {
    if (d_->archive) zip_discard(d_->archive);
}

bool ZipReader::ok() const {
    return d_->archive != nullptr;
}

QStringList ZipReader::names() const {
    QStringList out;
    if (!d_->archive) return out;
    const zip_int64_t n = zip_get_num_entries(d_->archive, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* name = zip_get_name(d_->archive, static_cast<zip_uint64_t>(i), 0))
            out << QString::fromUtf8(name);
    return out;
}

namespace {

// Inflated at most this much at a time, so memory follows what the entry
// really holds rather than what it states.
constexpr zip_uint64_t kPiece = zip_uint64_t{1} << 20;

}  // namespace

std::optional<QByteArray> ZipReader::read(const QString& name, qint64 limit, bool* tooLarge) const {
    if (tooLarge) *tooLarge = false;
    if (!d_->archive) return std::nullopt;
    const QByteArray n = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    // An entry whose size libzip does not know is refused.
    if (zip_stat(d_->archive, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    // With a limit of 1000, an entry that states 1001 bytes sets tooLarge and nothing is inflated.
    if (st.size > static_cast<zip_uint64_t>(limit)) {
        if (tooLarge) *tooLarge = true;
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(d_->archive, st.index, 0);
    if (!file) return std::nullopt;
    QByteArray out;
    zip_uint64_t got = 0;
    bool good = true;
    // A stated 2.5 MiB is read in pieces of 1, 1 and 0.5 MiB, and the buffer grows only as far as
    // the next piece. A read that returns nothing before the stated size is reached fails the
    // whole entry.
    while (good && got < st.size) {
        const zip_uint64_t piece = std::min(kPiece, st.size - got);
        out.resize(static_cast<qsizetype>(got + piece));
        const zip_int64_t r = zip_fread(file, out.data() + got, piece);
        if (r <= 0)
            good = false;
        else
            got += static_cast<zip_uint64_t>(r);
    }
    // A read past the stated size must find the end (a wrong size is damage);
    // closing reports a checksum mismatch.
    char extra;
    if (good && zip_fread(file, &extra, 1) != 0) good = false;
    if (zip_fclose(file) != 0) good = false;
    if (!good) return std::nullopt;
    return out;
}

std::optional<QByteArray> ZipReader::head(const QString& name, qint64 count) const {
    if (!d_->archive || count < 0) return std::nullopt;
    // Reading stops at the entry's end or at an error, and returns what it got. The checksum is
    // never checked, because the entry is usually read only in part.
    zip_file_t* file = zip_fopen(d_->archive, name.toUtf8().constData(), 0);
    if (!file) return std::nullopt;
    QByteArray out(count, Qt::Uninitialized);
    qint64 got = 0;
    while (got < count) {
        const zip_int64_t r =
            zip_fread(file, out.data() + got, static_cast<zip_uint64_t>(count - got));
        if (r <= 0) break;
        got += r;
    }
    zip_fclose(file);
    // Trims the buffer to what was read, so a 10-byte entry asked for 64 bytes gives 10.
    out.resize(got);
    return out;
}

}  // namespace ruvel::io
