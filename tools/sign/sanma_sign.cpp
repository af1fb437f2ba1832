// sanma_sign: makes the update site's Ed25519 key pair and signs installers with it.
//
//   sanma_sign keygen SECRET_KEY_FILE   writes the secret key (owner-only) and prints the
//                                       public key in hex, for -DSANMA_UPDATE_PUBKEY=...
//   sanma_sign sign SECRET_KEY_FILE FILE  writes the detached signature FILE.sig
//   sanma_sign verify PUBLIC_KEY_HEX FILE checks FILE.sig against FILE

#include <sodium.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
// Reports through ok only whether the file opened. A file that cannot be opened gives an empty
// vector and ok false.
std::vector<unsigned char> readFile(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    *ok = bool(in);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Truncates any existing file. The stream state after the write makes a failed open or a failed
// write return false.
bool writeFile(const std::string& path, const unsigned char* data, std::size_t n) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(n));
    return bool(out);
}
// Exit code 2 marks a usage error, apart from 1 for a failed operation.
int usage() {
    std::fputs("usage: sanma_sign keygen SECRET_KEY_FILE\n"
               "       sanma_sign sign SECRET_KEY_FILE FILE\n"
               "       sanma_sign verify PUBLIC_KEY_HEX FILE\n",
               stderr);
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    // libsodium must be initialised before any other call to it.
    if (sodium_init() < 0) return 1;
    if (argc < 3) return usage();
    const std::string cmd = argv[1];
    // Each command needs its exact argument count, or the request falls through to usage().
    if (cmd == "keygen" && argc == 3) {
        unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(pk, sk);
        const mode_t old = umask(077); // the secret key is the owner's alone
        const bool ok = writeFile(argv[2], sk, sizeof sk);
        umask(old);
        // The secret key is wiped from the stack right after writing, before either return path.
        sodium_memzero(sk, sizeof sk);
        if (!ok) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
        // Two hex digits per byte plus the terminator, so a 32-byte public key needs 65 chars.
        char hex[2 * sizeof pk + 1];
        sodium_bin2hex(hex, sizeof hex, pk, sizeof pk);
        std::printf("%s\n", hex);
        return 0;
    }
    if (cmd == "sign" && argc == 4) {
        bool ok = false;
        std::vector<unsigned char> sk = readFile(argv[2], &ok);
        // Only a file of exactly the secret-key size, 64 bytes, is accepted.
        if (!ok || sk.size() != crypto_sign_SECRETKEYBYTES) {
            std::fprintf(stderr, "%s is not a secret key\n", argv[2]);
            return 1;
        }
        const std::vector<unsigned char> file = readFile(argv[3], &ok);
        if (!ok) {
            std::fprintf(stderr, "cannot read %s\n", argv[3]);
            return 1;
        }
        unsigned char sig[crypto_sign_BYTES];
        // The detached signature covers the whole file contents and is always crypto_sign_BYTES
        // long, so no length output is needed.
        crypto_sign_detached(sig, nullptr, file.data(), file.size(), sk.data());
        sodium_memzero(sk.data(), sk.size());
        const std::string out = std::string(argv[3]) + ".sig";
        if (!writeFile(out, sig, sizeof sig)) {
            std::fprintf(stderr, "cannot write %s\n", out.c_str());
            return 1;
        }
        std::printf("%s\n", out.c_str());
        return 0;
    }
    if (cmd == "verify" && argc == 4) {
        unsigned char pk[crypto_sign_PUBLICKEYBYTES];
        std::size_t len = 0;
        // No separator characters are allowed, and the decoded length must equal the key size, so
        // a short hex string is rejected too.
        if (sodium_hex2bin(pk, sizeof pk, argv[2], std::strlen(argv[2]), nullptr, &len, nullptr) !=
                0 ||
            len != sizeof pk) {
            std::fputs("not a public key\n", stderr);
            return 1;
        }
        bool ok = false, sigOk = false;
        const std::vector<unsigned char> file = readFile(argv[3], &ok);
        const std::vector<unsigned char> sig = readFile(std::string(argv[3]) + ".sig", &sigOk);
        // Any failure counts as a bad signature and exits 1: an unreadable file, a missing .sig
        // file, or a .sig of the wrong size.
        const bool good =
            ok && sigOk && sig.size() == crypto_sign_BYTES &&
            crypto_sign_verify_detached(sig.data(), file.data(), file.size(), pk) == 0;
        std::puts(good ? "good signature" : "BAD signature");
        return good ? 0 : 1;
    }
    return usage();
}
