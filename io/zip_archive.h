// A zip archive held in memory, through libzip: written entry by entry with
// the compression chosen per entry, read back by name with a size limit.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace ruvel::io {

class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Entries keep the order they are added in. `compress` false stores the
    // bytes as they are (already compressed pictures, the mimetype entry).
    bool add(const QString& name, const QByteArray& data, bool compress);
    // The archive's bytes; nullopt when libzip failed at any step.
    std::optional<QByteArray> finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

class ZipReader {
public:
    // Opens the archive in `bytes` (kept by the reader); ok() false when the
    // bytes are not a readable zip.
    explicit ZipReader(QByteArray bytes);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool ok() const;
    // Entry names in the archive's order.
    QStringList names() const;
    // An entry's bytes; nullopt when it does not exist, is larger than
    // `limit` or cannot be read whole (damaged data, bad checksum). The size
    // the archive states is checked before anything is inflated, and the
    // bytes are inflated piece by piece: an entry that inflates past its
    // stated size or the limit is given up there. `tooLarge`, when given,
    // says whether the limit was the reason.
    std::optional<QByteArray> read(const QString& name, qint64 limit,
                                   bool* tooLarge = nullptr) const;
    // The first `count` bytes of an entry (all of it when shorter), for a
    // look at its header before the whole is read; nullopt as for read().
    std::optional<QByteArray> head(const QString& name, qint64 count) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace ruvel::io
