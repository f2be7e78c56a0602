/*
 * Runs the field engine off the GUI thread, one request at a time, newest first. Render stores the
 * newest conditions and serial under the mutex and either starts the thread or sets restart_ and
 * wakes it. run takes a snapshot, clears the flags, computes with restart_ as the cancel flag, and
 * emits a result only if no newer request arrived meanwhile. The destructor sets quit and waits
 * for run to return.
 */
#include "live_field_thread.h"

#include <exception>

#include "field_from_inputs.h"
#include "translation.h"

namespace orvane {

bool ComputeLiveField(const LiveTables& tables, const LiveConditions& c, LiveField& out,
                      const std::atomic<bool>* cancel) {
  const PreparedConditions prepared = PrepareConditions(tables, c);
  out.conditions = c;
  FieldRunControl control;
  control.cancel = cancel;
  return ComputeFieldFromInputs(tables.engine, prepared.inputs.axis, prepared.inputs.params, out.axisHvlCm,
                                out.result, control, c.model);
}

LiveFieldThread::LiveFieldThread(QObject* parent) : QThread(parent) {
  qRegisterMetaType<std::shared_ptr<const LiveField>>();
  qRegisterMetaType<orvane::LiveConditions>();
}

LiveFieldThread::~LiveFieldThread() {
  {
    QMutexLocker lock(&mutex_);
    quit_ = true;
    // Setting restart_ cancels a calculation under way, so wait() does not block until it
    // finishes.
    restart_ = true;
    wake_.wakeOne();
  }
  wait();
}

void LiveFieldThread::SetTables(std::shared_ptr<const LiveTables> tables) {
  QMutexLocker lock(&mutex_);
  tables_ = std::move(tables);
}

void LiveFieldThread::Render(const LiveConditions& c, int serial) {
  QMutexLocker lock(&mutex_);
  conditions_ = c;
  serial_ = serial;
  pending_ = true;
  if (!isRunning()) {
    start(QThread::NormalPriority);
  } else {
    restart_ = true;
    wake_.wakeOne();
  }
}

void LiveFieldThread::run() {
  for (;;) {
    mutex_.lock();
    while (!pending_ && !quit_) wake_.wait(&mutex_);
    if (quit_) {
      mutex_.unlock();
      return;
    }
    const LiveConditions conditions = conditions_;
    const int serial = serial_;
    // Copying the shared pointer keeps these tables alive even if SetTables replaces them during
    // the calculation.
    const std::shared_ptr<const LiveTables> tables = tables_;
    pending_ = false;
    // restart_ is cleared at the snapshot, so any later set means a newer Render or the
    // destructor.
    restart_ = false;
    mutex_.unlock();

    if (!tables) {
      emit FieldRefused(serial, conditions, Ui::tr("減弱係数の表がありません"));
      continue;
    }
    auto field = std::make_shared<LiveField>();
    field->serial = serial;
    try {
      // A cancelled calculation is dropped; the loop then takes up the pending request.
      if (!ComputeLiveField(*tables, conditions, *field, &restart_)) continue;  // superseded
    } catch (const std::exception& error) {
      // With restart_ set a newer request supersedes this one, so its refusal is not reported.
      if (!restart_) emit FieldRefused(serial, conditions, QString::fromStdString(RefusalReason(error)));
      continue;
    }
    if (!restart_) emit FieldReady(std::move(field));
  }
}

}  // namespace orvane
