// The file receiver's window: a small topmost bar on UDP 91 that receives the one file the
// hand-over record offers. It chooses how to reach the sender, lets the member choose
// where to save, creates the file and drives the transfer: it asks for each block in
// turn, writes it, repeats its last request every 200 ms until the answer comes and tells
// the sender when the file is complete. The file grows in a part file beside the chosen
// name and takes that name only when every block has come whole and was written, so a
// broken transfer never costs the member an older file of that name; the part file is made
// anew, never through a link or another's file under its name. The save dialog opens in
// the member's download folder; a received file never carries execute permissions and
// never goes into the program folder or a folder below it. It takes blocks,
// the call back and the sender's break only from the peer it is talking to (in relay
// mode its own hub; the call back from the offer's address on any port), so nothing from
// a third address can write into the file or end the transfer. A peer silent for 30
// seconds, or a call back that does not come in that time, ends the transfer.
#pragma once

#include <memory>
#include <vector>

#include "BlockTransfer.h"
#include "HandOverMapping.h"
#include "ProgramDialog.h"
#include "ProgramFolder.h"
#include "ReceiverRules.h"
#include "afxfile.h"
#include "resource.h"

// The hand-over block the file-offer notifier writes the record into: the block its offer
// came in. The window empties it once it has taken a record from it, which tells the main
// client that the next offer may go there (until then it keeps offers out of the block).
inline constexpr const char* kIncomingRecordBlock = "PondreloFile";
// What the part file's name adds to the chosen name.
inline constexpr const char* kPartFileSuffix = ".part";
// The setting that names the service network's addresses (see ParseServerAddresses).
inline constexpr const char* kServerNetworkSetting = "VORNASIL_SERVER_NETWORK";

// Timer 1 ticks every 10 ms; the last request goes again every 20 ticks.
constexpr UINT kTickTimer = 1;
constexpr UINT kTickMs = 10;
constexpr int kResendTicks = 20;
// A peer that answers nothing for this long has gone, and so has a sender that has not
// called back in that time: 30 seconds.
constexpr int kGiveUpTicks = 3000;
// The client area at start, in pixels.
constexpr int kRenduskoClientWidth = 260;
constexpr int kRenduskoClientHeight = 32;

class CRenduskoDlg : public CProgramDialog {
public:
    // The window gives a transfer up after giveUpTicks ticks without progress.
    explicit CRenduskoDlg(CWnd* pParent = nullptr, int giveUpTicks = kGiveUpTicks);
    ~CRenduskoDlg() override;

    enum { IDD = IDD_RENDUSKO_DIALOG };

    // Reads one datagram and handles it.
    void OnSocketReceive() override;
    // The close button, Escape and the close box: asks before breaking off a transfer
    // under way.
    void OnCancel() override;
    void OnOK() override;
    // Copies the record out of the notifier's block and empties the block (a second read
    // lets the first one's block handle go); ApplyTransport chooses the transport from
    // the record's addresses.
    void ReadIncomingFileMapping();
    void ApplyTransport();

    // The window's state as it stands, read-only.

    // The offer's record as the window holds it: the peer's address (it changes with the
    // transport), the file's name and size, the peer's ID.
    const CString& PeerAddress() const { return m_strPeerAddress; }
    const CString& FileName() const { return m_strFileName; }
    unsigned FileSize() const { return m_nFileSize; }
    const CString& PeerId() const { return m_strPeerId; }
    // The block the window waits for (-1: none yet), the progress reached and the bytes
    // written to the part file.
    int ExpectedBlock() const { return m_nExpectedBlock; }
    int Progress() const { return m_nProgress; }
    long long BytesWritten() const { return m_nBytesWritten; }
    // True once the window has closed.
    bool Closed() const { return m_bClosed != 0; }

private:
    // The record's fields; the peer's address and port change with the transport and the
    // call back.
    CString m_strPeerAddress;
    int m_nPeerPort = 0;
    CString m_strFileName;
    unsigned m_nFileSize = 0;
    CString m_strPeerName;
    CString m_strSenderLanAddress;
    CString m_strHubAddress;
    CString m_strPublicAddress;
    CString m_strPeerId;

    int m_nBlockCount = 0; // the last block's number
    int m_nLastBlockSize = 0;
    Transport m_transport = Transport::Direct;
    int m_bCallBack = 0;
    int m_bRelay = 0;
    int m_bAwaitingCallBack = 0;

    int m_nResendTicks = 0;
    // The last block request, repeated until its block comes.
    char m_lastRequest[kBlockRequestMaxLength] = {};
    int m_nLastRequestLength = 0;
    // The envelope a relayed request goes in, its room kept from one to the next.
    std::vector<char> m_envelope;
    int m_bFirstTick = 1;
    int m_nExpectedBlock = -1;
    int m_nShownProgress = 0;
    int m_nProgress = 0;
    int m_bPeerEnded = 0;
    int m_bFinished = 0;
    int m_bClosed = 0;
    // A closing box is open: the transfer is over, the window goes when it is answered.
    int m_bEnding = 0;
    // The break question is open: a second close asks nothing.
    int m_bAsking = 0;
    // Ticks since the transfer last moved, or since the call back was asked for; the
    // window gives up at m_nGiveUpTicks.
    int m_nIdleTicks = 0;
    int m_nGiveUpTicks = kGiveUpTicks;
    // The path the member chose, the part file beside it that the blocks go to, and what
    // has been written there.
    CString m_strSavePath;
    CString m_strPartPath;
    long long m_nBytesWritten = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void OpenSocket();
    // The fixed port is held by another program: the offer is refused from a port of the
    // system's choosing, so that the sender does not wait for blocks that never come.
    void RefuseFromSparePort();
    // The first tick: the save dialog, the file, the first request.
    void StartReceiving();
    void OnBlock(const char* bytes, int length);
    void OnCallBack(const CString& address, UINT port);
    void OnPeerBreak();
    // The last block is in: the size checked against the offer, the part file put in
    // place of the chosen name, the sender told.
    void Finish();
    // Sends to the sender: through the own hub in relay mode, else straight to the peer.
    void SendToPeer(const CString& datagram);
    void SendToPeer(const char* datagram, int length);
    void SendToPeer(CDgramSocket& socket, const char* datagram, int length);
    void SendRequest(int block);
    // Whether a datagram came from the peer the window is talking to.
    bool FromPeer(const CString& address, UINT port) const;
    // Ends the transfer, shows text and closes the window without asking.
    void EndWith(const CString& text, UINT type);
    // Ends the window without asking; nothing is sent after this.
    void CloseWindow();

    CFile m_file;
    HANDLE m_hRecordBlock = nullptr;
    CHandOverWriter m_recordTaken;
    std::vector<CString> m_serverAddresses;
    int m_bInFileDialog = 0;
    int m_bBreakPending = 0;
};
