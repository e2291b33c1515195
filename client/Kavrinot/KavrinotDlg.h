// The file sender's window: a small topmost bar with a row of ">" for the progress and a
// cancel button. On its first timer tick the member chooses the file; the window loads the
// first 10,000 blocks, offers the file to the receiver through the directory server and
// then answers each block request of the receiver, directly or through the own hub, until
// the receiver reports completion, refuses, or one side breaks off.
#pragma once

#include <vector>

#include "ProgramDialog.h"
#include "afxfile.h"
#include "afxtypes.h"
#include "resource.h"

// The program folder, with its trailing separator.
#include "ProgramFolder.h"

class CKavrinotDlg : public CProgramDialog {
public:
    explicit CKavrinotDlg(CWnd* pParent = nullptr);
    ~CKavrinotDlg() override;

    enum { IDD = IDD_KAVRINOT_DIALOG };

    // Timer 1: the file choice on the first tick.
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    // Each datagram on UDP 90.
    void OnSocketReceive() override;
    // The member closes the window; in the middle of a transfer he is asked first.
    void OnCancel() override;
    // Copies the record out of the sender's block. A second read lets the first one's
    // block handle go.
    void ReadOutgoingFileMapping();

    // The window's state as it stands, read-only.

    // The progress reached and the window of blocks loaded.
    int Progress() const { return m_nProgress; }
    int LoadedWindow() const { return m_nWindow; }
    // True when the blocks go through the hub, and the largest file the member may send.
    bool Relayed() const { return m_bRelay != 0; }
    int SizeLimit() const { return m_nSizeLimit; }
    // True once the window has closed.
    bool Closed() const { return m_bClosed != 0; }

private:
    CString m_strFileName;
    unsigned m_nFileSize = 0;
    int m_nBlockCount = 0;
    int m_nLastBlockSize = 0;
    CString m_strPeerAddress;
    int m_nPeerPort = 0;
    CString m_strMyName, m_strMyId, m_strPeerId, m_strPeerName, m_strPeerServer, m_strHubAddress,
        m_strPublicAddress;
    CString m_strPath;
    CString m_strSizeText;
    char m_bFirstTick = 1;
    int m_nProgress = 0;
    int m_nShownProgress = 0;
    char m_bPeerEnded = 0;
    char m_bAwaitFirst = 1;
    char m_bRelay = 0;
    int m_nSizeLimit = 10000000;
    int m_nWindow = 0;
    // The offer has gone out: nothing is taken before, as no transfer is ours yet.
    char m_bOffered = 0;
    // The window has closed (or is closing): nothing more is read, sent or shown.
    char m_bClosed = 0;
    // The break question is open.
    char m_bAsking = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    // Binds UDP 90; when another sender holds it, says so and closes.
    void CreateSocket();
    // The first tick: choose the file, check it, load window 0 and send the offer.
    void ChooseAndOfferFile();
    // Fills the block buffer with window k of the file at path; false (after its box,
    // the window closed) when the file cannot be read.
    bool LoadBlockWindow(int window, const CString& path);
    // Answers a block request for block t.
    void ServeBlock(int block);
    // Sends text to host:port from the window's socket.
    void SendToHost(const CString& text, UINT port, const CString& host);
    // Sends a datagram to the peer through the own hub, in a relay envelope.
    void SendViaHub(const CString& datagram);
    void SendViaHub(const char* datagram, int length);
    // Sends a datagram to the peer the way the transfer goes; a block is sent from where
    // it lies in the window's buffer.
    void SendToPeer(const CString& datagram);
    void SendToPeer(const char* datagram, int length);
    // True when a datagram from address:port belongs to the transfer.
    bool FromHub(const CString& address, UINT port) const;
    bool FromPeer(const CString& address, UINT port) const;
    // A box that ends the transfer: the socket goes first, so nothing is taken while the
    // box is open, then the box, then the window closes.
    void EndWithBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);
    // Frees the buffer, drops the socket and ends the dialog.
    void CloseWindow();
    // Stops the timer, drops the socket and frees the buffer: nothing is read, sent or
    // shown after it.
    void Shutdown();

    // The blocks of the current window, each a whole block datagram of 1026 bytes.
    char* m_pBlocks = nullptr;
    // The envelope a relayed block or break goes in, its room kept from one to the next.
    std::vector<char> m_envelope;
    // The record block's handle, kept while the program runs.
    HANDLE m_hRecordBlock = nullptr;
};
