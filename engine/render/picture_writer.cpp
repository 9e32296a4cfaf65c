#include "engine/render/picture_writer.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/render/png_writer.h"

namespace engine {

namespace {

struct Picture {
    std::string path;
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
    PictureWriter::Written onWritten = nullptr;
};

// The writer thread starts with the first picture and lives to the end of
// the program, sleeping while there is nothing to write.
struct Queue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Picture> pictures;
    // The picture being written counts as waiting until it is done.
    std::size_t waiting = 0;
    bool started = false;

    void Run() {
        for (;;) {
            Picture picture;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [this] { return !pictures.empty(); });
                picture = std::move(pictures.front());
                pictures.pop_front();
            }
            const bool ok =
                PngWriter::Write(picture.path, picture.width, picture.height, picture.pixels);
            if (picture.onWritten != nullptr) picture.onWritten(picture.path, ok);
            {
                std::lock_guard lock(mutex);
                --waiting;
            }
            changed.notify_all();
        }
    }
};

// Never destroyed: the thread may still sleep on it while the program exits.
Queue& TheQueue() {
    static auto* queue = new Queue();
    return *queue;
}

}  // namespace

void PictureWriter::Write(const std::string& path, int width, int height,
                          std::vector<Color32> pixels, Written onWritten) {
    for (Color32& pixel : pixels) pixel.a = 255;
    Queue& queue = TheQueue();
    std::unique_lock lock(queue.mutex);
    if (!queue.started) {
        queue.started = true;
        std::thread([&queue] { queue.Run(); }).detach();
    }
    queue.changed.wait(lock, [&queue] { return queue.waiting < kMaxWaiting; });
    ++queue.waiting;
    queue.pictures.push_back(Picture{path, width, height, std::move(pixels), onWritten});
    lock.unlock();
    queue.changed.notify_all();
}

void PictureWriter::Flush() {
    Queue& queue = TheQueue();
    std::unique_lock lock(queue.mutex);
    queue.changed.wait(lock, [&queue] { return queue.waiting == 0; });
}

std::size_t PictureWriter::waiting() {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    return queue.waiting;
}

}  // namespace engine
