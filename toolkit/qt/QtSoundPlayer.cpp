// The audio output, a module of its own (see QtSound.h): Qt Multimedia and
// the sound libraries under it load with it.

#include "toolkit/qt/QtSound.h"

#include <pthread.h>

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QEventLoop>
#include <QMediaDevices>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Something one thread waits for and another does once: the end of one
// sound for a synchronous play, the start and end of the sound thread.
class TCompletion {
public:
  void Signal() {
    std::lock_guard lock(mutex_);
    done_ = true;
    ended_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return done_; });
  }
  // False when the bound passed first.
  bool WaitFor(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    return ended_.wait_for(lock, bound, [this] { return done_; });
  }

private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
};

QAudioFormat QtFormat(const TWaveFormat& format) {
  QAudioFormat result;
  result.setSampleRate(format.SampleRate);
  result.setChannelCount(format.Channels);
  result.setSampleFormat(format.BitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
  return result;
}

// Lives on the sound thread: one sink at a time, fed from the shared samples.
class TSoundPlayer final : public QObject {
public:
  explicit TSoundPlayer(std::atomic<bool>& failed) : failed_(failed) {}
  ~TSoundPlayer() override { Finish(); }

  // False when no audio output exists.
  bool Probe() {
    device_ = QMediaDevices::defaultAudioOutput();
    return !device_.isNull();
  }

  void Start(const TWaveFormat& format, TSoundSamples samples, std::shared_ptr<TCompletion> done) {
    Finish();
    samples_ = std::move(samples);
    done_ = std::move(done);
    buffer_.setData(QByteArray::fromRawData(reinterpret_cast<const char*>(samples_->data()),
                                            static_cast<qsizetype>(samples_->size())));
    buffer_.open(QIODevice::ReadOnly);
    sink_ = new QAudioSink(device_, QtFormat(format), this);
    connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) { Follow(state); });
    sink_->start(&buffer_);
    if (sink_->error() != QAudio::NoError) Fail();
  }

  void Finish() {
    if (sink_) {
      sink_->disconnect(this);
      sink_->stop();
      sink_->deleteLater();
      sink_ = nullptr;
    }
    buffer_.close();
    samples_.reset();
    if (done_) done_->Signal();
    done_.reset();
  }

private:
  void Follow(QAudio::State state) {
    if (state == QAudio::IdleState) Finish();
    if (state == QAudio::StoppedState && sink_ && sink_->error() != QAudio::NoError) Fail();
  }

  // A device that fails to open stays silent from now on.
  void Fail() {
    failed_ = true;
    Finish();
  }

  std::atomic<bool>& failed_;
  QAudioDevice device_;
  QAudioSink* sink_ = nullptr;
  QBuffer buffer_;
  TSoundSamples samples_;
  std::shared_ptr<TCompletion> done_;
};

// What the sound thread and its owner share. The thread holds it too: one
// left running as the process ends finds it still there.
struct TSoundThreadState {
  // Live on the thread's stack from Started to the end of its loop.
  QEventLoop* Loop = nullptr;
  TSoundPlayer* Player = nullptr;
  bool HasDevice = false;
  std::atomic<bool> Failed{false};
  TCompletion Started;
  TCompletion Ended;
};

// Plays on a thread of its own. Without an audio device, or once the
// device failed to open, it is silent.
class TSoundThread final : public ISoundBackend {
public:
  // The thread ends with its player and is joined: nothing of it, not even
  // Qt's data of the thread, outlives the player. One that cannot run any
  // more (the process is ending under it) is not waited for long, and is left.
  ~TSoundThread() override {
    if (!thread_.joinable()) return;
    QMetaObject::invokeMethod(state_->Loop, &QEventLoop::quit, Qt::QueuedConnection);
    if (state_->Ended.WaitFor(LongestEnd))
      thread_.join();
    else
      thread_.detach();
  }

  void Play(const TWaveFormat& format, TSoundSamples samples, bool wait) override {
    if (!Available()) return;
    const auto length = std::chrono::milliseconds(1000LL * static_cast<long long>(samples->size()) /
                                                  std::max<std::int64_t>(1, format.BytesPerSecond()));
    auto done = std::make_shared<TCompletion>();
    QMetaObject::invokeMethod(
        state_->Player, [player = state_->Player, format, samples, done] { player->Start(format, samples, done); },
        Qt::QueuedConnection);
    if (wait) done->WaitFor(length + std::chrono::milliseconds(500));
  }

  // Nothing plays before the thread runs: stopping does not start it.
  void Stop() override {
    if (!thread_.joinable() || !Available()) return;
    QMetaObject::invokeMethod(state_->Player, [player = state_->Player] { player->Finish(); }, Qt::QueuedConnection);
  }

  void Beep() override { QApplication::beep(); }

private:
  // The thread and the device are looked for at the first request.
  bool Available() {
    if (!thread_.joinable()) Start();
    return state_->HasDevice && !state_->Failed;
  }

  void Start() {
    thread_ = std::thread(Run, state_);
    state_->Started.Wait();
  }

  // The player and its loop live on the thread; the player goes before
  // the thread says it has ended.
  static void Run(std::shared_ptr<TSoundThreadState> state) {
    pthread_setname_np(pthread_self(), SoundThreadName);
    {
      QEventLoop loop;
      TSoundPlayer player(state->Failed);
      state->Loop = &loop;
      state->Player = &player;
      state->HasDevice = player.Probe();
      state->Started.Signal();
      loop.exec();
    }
    state->Ended.Signal();
  }

  static constexpr std::chrono::milliseconds LongestEnd{1000};
  std::shared_ptr<TSoundThreadState> state_ = std::make_shared<TSoundThreadState>();
  std::thread thread_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) ISoundBackend* CreateSoundPlayer() { return new TSoundThread; }
