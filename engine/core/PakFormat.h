#pragma once
// The pak archive, all numbers little-endian:
//   0    50        "KWZ Pak v.1", blank-padded
//   50   5 x 50    "Reserved", blank-padded
//   300  1         password length n
//   301  n         the password, each byte XOR 200
//   +0   4         the last entry's index U (entries - 1), signed
//   +4   36 (U+1)  per entry a 32-byte blank-padded name and a signed 32-bit length
//   then the entries' bytes in table order, XORed with the key string; one key position
//   runs across the whole archive and never restarts at an entry.
// A secure archive has every byte of the finished file XORed with 200 once more.
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace kwz::pak {

inline constexpr std::string_view Magic = "KWZ Pak v.1";
inline constexpr std::string_view ReservedText = "Reserved";
inline constexpr size_t FieldBytes = 50;
inline constexpr size_t HeaderBytes = 6 * FieldBytes;
inline constexpr size_t NameBytes = 32;
inline constexpr size_t EntryBytes = NameBytes + 4;
inline constexpr unsigned char PasswordXor = 200;
inline constexpr unsigned char SecureXor = 200;

struct SourceFile {
  std::string name;  // without folder
  std::string data;
};

// The archive of the files. Raises kwz::Error when there are no files, a name is not a
// plain file name, a file is empty or too large, the password is longer than 255 bytes
// or the key string is empty.
std::string Build(const std::vector<SourceFile>& files, std::string_view password, std::string_view key, bool secure);

// XORs every byte with 200: the secure pass, which undoes itself.
void SecurePass(std::string& bytes);

// Scrambles (or unscrambles) bytes with the key string (not empty); position is the
// index of the key character for the first byte (0 at the start of the archive) and is
// left at the one for the byte after the last.
void ApplyKey(char* bytes, size_t count, std::string_view key, size_t& position);

enum class Status { Ok, WrongPassword, Damaged };

struct Entry {
  std::string name;  // trailing blanks removed; always a plain file name
  size_t offset = 0;
  size_t length = 0;
};

// Where an archive's bytes come from, in order from its first byte.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next count bytes; false when fewer are left or they cannot be read.
  virtual bool Read(char* out, size_t count) = 0;
  // How many bytes are left after the ones read.
  virtual uint64_t Remaining() const = 0;
};

// An archive file read piece by piece, with the secure pass undone as it is read.
class FileSource final : public ByteSource {
 public:
  FileSource(std::istream& in, uint64_t size, bool secure) : in_(in), left_(size), secure_(secure) {}
  bool Read(char* out, size_t count) override;
  uint64_t Remaining() const override { return left_; }
  // Passes over the next count bytes; false when fewer are left.
  bool Skip(uint64_t count);

 private:
  std::istream& in_;
  uint64_t left_;
  bool secure_;
};

// Reads the header, checks the password, then reads and checks the entry table; the
// source is left at the first data byte. Every length is checked against the bytes that
// follow the table before anything is reserved for it; an entry of length 0 or a name
// that is not a plain file name makes the archive Damaged; a password field cut short
// reads as WrongPassword, since it cannot match. Entry offsets count from the archive's
// first byte.
Status ReadTable(ByteSource& in, std::string_view password, std::string_view key, std::vector<Entry>& entries);

// Reads an archive whose secure pass (if any) is already undone: checks the password,
// then reads and checks the entry table as ReadTable does and unscrambles the data in
// place.
Status Decode(std::string& bytes, std::string_view password, std::string_view key, std::vector<Entry>& entries);

}  // namespace kwz::pak
