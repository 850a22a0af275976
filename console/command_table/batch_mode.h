// Synchronous sending for a batch run: RunBatchInProc (the function-code-3
// reads wait for their replies, and the position display leaves the boxes
// alone) and BatchEndPending (the run has sent its last row; the next read
// reply ends synchronous sending). The main window holds both variables;
// this class is the only part of the console that writes them, every other
// part reads them.
#pragma once

class BatchMode {
  public:
    BatchMode(bool& RunBatchInProc, bool& BatchEndPending)
        : runBatchInProc_(RunBatchInProc), batchEndPending_(BatchEndPending) {}

    bool RunBatchInProc() const { return runBatchInProc_; }
    bool BatchEndPending() const { return batchEndPending_; }

    // The state at load, and after a run that ends before its last row:
    // neither is set.
    void Clear() {
        runBatchInProc_ = false;
        batchEndPending_ = false;
    }
    // "Run Batch": synchronous sending, no batch end pending yet.
    void Start() {
        runBatchInProc_ = true;
        batchEndPending_ = false;
    }
    // The run has sent its last row.
    void LastRowSent() { batchEndPending_ = true; }
    // A read reply (function code 3 or 4) has been handled: a pending batch
    // end ends synchronous sending.
    void ReadReplyHandled() {
        if (!batchEndPending_) return;
        batchEndPending_ = false;
        runBatchInProc_ = false;
    }
    // The panel's Send is interactive: synchronous sending ends; a pending
    // batch end stays.
    void PanelSend() { runBatchInProc_ = false; }

  private:
    bool& runBatchInProc_;
    bool& batchEndPending_;
};
