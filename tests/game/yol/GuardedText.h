#pragma once
/// @file GuardedText.h
/// A copy of a text that ends exactly at an inaccessible page: reading one byte past it faults at
/// once, in any build, so a parser that looks beyond the length it was given cannot pass a test.

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace yoltest {

class GuardedText {
public:
    explicit GuardedText(const std::string& text) : length_(text.size()) {
        size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        size_t dataPages = (length_ + page - 1) / page;
        mappedBytes_ = (dataPages + 1) * page;
        void* mapped = ::mmap(nullptr, mappedBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            ADD_FAILURE() << "mmap failed";
            mapped_ = nullptr;
            return;
        }
        mapped_ = static_cast<char*>(mapped);
        EXPECT_EQ(::mprotect(mapped_ + dataPages * page, page, PROT_NONE), 0);
        data_ = mapped_ + dataPages * page - length_;
        if (length_) std::memcpy(data_, text.data(), length_);
    }
    ~GuardedText() {
        if (mapped_) ::munmap(mapped_, mappedBytes_);
    }
    GuardedText(const GuardedText&) = delete;
    GuardedText& operator=(const GuardedText&) = delete;

    /// The first byte; the byte at data() + size() is unreadable.
    const char* data() const { return data_; }
    size_t size() const { return length_; }

private:
    size_t length_;
    size_t mappedBytes_ = 0;
    char* mapped_ = nullptr;
    char* data_ = nullptr;
};

}  // namespace yoltest
