// The Shockwave Flash control. Its state (movie, frame, playing) is the control's own: the
// frame advances on a timer at the movie's frame rate, which is what the program asks for
// with CurrentFrame and sets with GotoFrame. What the member sees comes from the real
// player, Ruffle's web player in a browser view, when it is installed; otherwise the control
// paints the movie's background with a bar for the frame reached (the stand-in).
//
// The web player cannot go to a frame. When a control goes to the frame at which another
// control of the program stopped the same movie (a movie moved to a larger window and
// back), the two swap players, so the movie plays on from where it was; a control that goes
// with its movie stopped leaves its player to another control stopped on the same movie.
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <unistd.h>

#include "afxflash.h"
#include "controlsimpl.h"
#include "winpath.h"

#ifdef VORNASIL_HAVE_WEBENGINE
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEnginePage>
#include <QWebEngineView>
#endif

#if defined(__SANITIZE_ADDRESS__)
// The browser engine frees some of its objects with a size other than the one they were
// made with; that is its own affair, and only programs with this control run it.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

namespace platform {

namespace {

bool g_standIn = false;

std::string ReadWhole(const std::string& nativePath)
{
    QFile f(QString::fromStdString(nativePath));
    if (!f.open(QIODevice::ReadOnly))
        return std::string();
    QByteArray b = f.readAll();
    return std::string(b.constData(), (size_t)b.size());
}

QColor ColourOf(COLORREF c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

#ifdef VORNASIL_HAVE_WEBENGINE

// Bytes of a request's head the page server holds at most; a connection whose head runs
// past them without its end is closed. The browser's requests take a few hundred.
constexpr qsizetype kMaxRequestHead = 8192;

// Serves the player's page, its scripts and the loaded movies to the browser views of this
// program, on a loopback port: the browser fetches the player's code, which it does not do
// from files. Any program of the machine can reach the port, so every address the server
// answers starts with a token drawn from the system's random source, which only this
// program's views are given; a request without it is answered "not found" and closed, and
// a connection holds no more than one bounded head until it closes.
class PlayerServer : public QObject {
public:
    static PlayerServer& Get()
    {
        static PlayerServer* server = new PlayerServer(); // lives as long as the program
        return *server;
    }
    bool Listening() const { return m_server.isListening(); }
    QString Base() const { return QString("http://127.0.0.1:%1/%2/").arg(m_server.serverPort()).arg(QString(m_token)); }
    void SetMovie(const QString& name, const QByteArray& bytes) { m_movies[name] = bytes; }
    void DropMovie(const QString& name) { m_movies.erase(name); }
    // Bytes held of requests whose head has not ended, read or still waiting to be read.
    size_t HeldBytes() const
    {
        size_t held = 0;
        for (const auto& [socket, head] : m_requests)
            held += (size_t)head.size() + (size_t)socket->bytesAvailable();
        return held;
    }

private:
    PlayerServer() : m_token(DrawToken())
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                // The socket reads no more from the system than one head may hold.
                s->setReadBufferSize(kMaxRequestHead);
                m_requests[s];
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                QObject::connect(s, &QObject::destroyed, this, [this, s] { m_requests.erase(s); });
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { Serve(s); });
            }
        });
    }

    // Sixteen bytes from the system's random source, as hex digits.
    static QByteArray DrawToken()
    {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        return QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
    }

    // Whether a path starts with "/" and the token and "/"; rest is what follows. Every
    // byte is compared, so the time taken tells nothing of how much matched.
    bool Tokened(const QByteArray& path, QByteArray& rest) const
    {
        const qsizetype n = m_token.size();
        if (path.size() < n + 2 || path[0] != '/' || path[n + 1] != '/')
            return false;
        unsigned char differ = 0;
        for (qsizetype i = 0; i < n; ++i)
            differ |= (unsigned char)(path[i + 1] ^ m_token[i]);
        if (differ)
            return false;
        rest = path.mid(n + 1);
        return true;
    }

    void Serve(QTcpSocket* s)
    {
        auto it = m_requests.find(s);
        if (it == m_requests.end()) {
            s->readAll(); // answered already: whatever follows is not read
            return;
        }
        QByteArray& request = it->second;
        request += s->readAll();
        if (!request.contains("\r\n\r\n")) {
            if (request.size() > kMaxRequestHead) {
                m_requests.erase(it);
                s->abort();
                s->deleteLater();
            }
            return;
        }
        QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        m_requests.erase(it);
        QByteArray path = words.size() >= 2 ? words[1] : QByteArray();
        int query = path.indexOf('?');
        if (query >= 0)
            path.truncate(query);
        QByteArray type = "text/plain", body, rest;
        bool found = Tokened(path, rest) && Find(QString::fromUtf8(rest), type, body);
        QByteArray head = found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
        head += "Content-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                "\r\nConnection: close\r\n\r\n";
        s->write(head);
        s->write(body);
        s->disconnectFromHost();
    }

    // What the server holds at a path after the token.
    bool Find(const QString& path, QByteArray& type, QByteArray& body)
    {
        if (path == "/player.html") {
            type = "text/html; charset=utf-8";
            body = Page();
            return true;
        }
        if (path.startsWith("/movie/")) {
            auto it = m_movies.find(path.mid(7));
            if (it == m_movies.end())
                return false;
            type = "application/x-shockwave-flash";
            body = it->second;
            return true;
        }
        if (path.startsWith("/ruffle/")) {
            // Only plain names from the player's own folder.
            QString name = path.mid(8);
            if (name.isEmpty() || name.contains('/') || name.contains("..") || name.contains('\\'))
                return false;
            QFile f(QString::fromStdString(RufflePlayerFolder()) + "/" + name);
            if (!f.open(QIODevice::ReadOnly))
                return false;
            body = f.readAll();
            type = name.endsWith(".wasm") ? "application/wasm" : name.endsWith(".js") ? "text/javascript" : "application/octet-stream";
            return true;
        }
        return false;
    }

    QByteArray Page() const
    {
        // show(url, playing, colour): a new url loads that movie from its first frame;
        // the same url only plays or pauses it.
        QByteArray page = R"(<!doctype html><html><head><meta charset="utf-8"><style>
html,body{margin:0;padding:0;width:100%;height:100%;overflow:hidden;background:#fff}
ruffle-player{display:block;width:100%;height:100%}</style>
<script>window.RufflePlayer={config:{autoplay:"on",unmuteOverlay:"hidden",splashScreen:false,
contextMenu:"off",letterbox:"off",warnOnUnsupportedContent:false,showSwfDownload:false,
polyfills:false,logLevel:"error",publicPath:"/TOKEN/ruffle/"}};</script>
<script src="/TOKEN/ruffle/ruffle.js"></script></head><body><script>
var player=null,current="",wantPlay=true;
window.vornasilShow=function(url,playing,colour){
  wantPlay=playing;document.body.style.background=colour;
  if(!player){player=window.RufflePlayer.newest().createPlayer();document.body.appendChild(player);}
  if(url!==current){current=url;if(!url)return;
    player.load({url:url,backgroundColor:colour}).then(function(){if(!wantPlay)player.pause();}).catch(function(){});
  }else if(url){if(playing)player.play();else player.pause();}
};
</script></body></html>)";
        return page.replace("TOKEN", m_token);
    }

    QByteArray m_token;
    QTcpServer m_server;
    std::map<QTcpSocket*, QByteArray> m_requests;
    std::map<QString, QByteArray> m_movies;
};

// The first line of a small file of the kernel's settings, or "" when it is not there.
QByteArray KernelSetting(const char* path)
{
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed() : QByteArray();
}

// Why the browser engine cannot start with its sandbox here, or "" when it can. Movies
// come from the content server, so the sandbox stays on wherever the engine runs with
// it: it refuses to start with it as root, and its sandbox needs user namespaces.
QByteArray WhyNoSandbox()
{
    if (geteuid() == 0)
        return "this program runs as root";
    if (KernelSetting("/proc/sys/user/max_user_namespaces") == "0"
        || KernelSetting("/proc/sys/kernel/unprivileged_userns_clone") == "0"
        || KernelSetting("/proc/sys/kernel/apparmor_restrict_unprivileged_userns") == "1")
        return "the system grants no user namespaces";
    return QByteArray();
}

// The browser engine's settings, before its first view: its sandbox only where it cannot
// start otherwise (saying so), no graphics processor on a screen without one, and sound
// without a click first, as the movies start by themselves.
void PrepareEngine()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QByteArray why = WhyNoSandbox();
    if (!why.isEmpty() && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        std::fprintf(stderr, "flash player: the browser engine runs without its sandbox: %s\n", why.constData());
    }
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += " --autoplay-policy=no-user-gesture-required";
    QByteArray qpa = qgetenv("QT_QPA_PLATFORM");
    if (qpa.startsWith("offscreen") || qpa.startsWith("minimal"))
        flags += " --disable-gpu";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

// A pane over the browser view that gives mouse input to the control (it ignores it, so it
// goes on to its parent): the control's messages reach the program as on any window.
class MousePane : public QWidget {
public:
    using QWidget::QWidget;
};

#endif

class FlashWidget;

class FlashOps : public WindowOps {
public:
    explicit FlashOps(FlashWidget* w);
    ~FlashOps() override;
    std::string Kind() const override { return "flash"; }
    CString GetText() const override { return CString(); }
    void SetText(const CString&) override {}
    bool Movie(MovieState& state) const override
    {
        state.path = m_path.str();
        state.loaded = m_loaded;
        state.playing = m_playing;
        state.frame = m_frame;
        state.frames = m_info.frameCount;
        state.frameRate = m_info.frameRate;
        state.background = m_info.background;
        state.player = m_real ? "ruffle" : "stand-in";
#ifdef VORNASIL_HAVE_WEBENGINE
        state.playerNumber = m_view ? m_view->property(kPlayerNumber).toInt() : 0;
        state.url = m_url.toStdString();
#endif
        return true;
    }

    void Load(const CString& path);
    void Play();
    void Stop();
    void Goto(long frame);
    long Frame() const { return m_frame; }
    long Frames() const { return m_info.frameCount; }
    bool Playing() const { return m_playing; }
    CString Path() const { return m_path; }
    bool Loaded() const { return m_loaded; }
    COLORREF Background() const { return m_info.background; }
    void Tick();

private:
    void Show(bool restart);
#ifdef VORNASIL_HAVE_WEBENGINE
    bool TakePlayerStoppedAt(long frame);
    void LeavePlayer();
    // True when this control's real player holds the movie at path, stopped.
    bool StoppedOn(const CString& path) const
    {
        return m_real && m_view && m_loaded && !m_playing && m_path.str() == path.str();
    }
    void Hold(QWebEngineView* view);
#endif

    QPointer<FlashWidget> m_widget;
    // The widget's child: it lives on until the widget is deleted, which may come after
    // these operations are gone.
    QPointer<QTimer> m_timer;
    CString m_path;
    bool m_loaded = false;
    SwfInfo m_info;
    long m_frame = 0;
    bool m_playing = false;
    bool m_real = false;
#ifdef VORNASIL_HAVE_WEBENGINE
    static constexpr const char* kPlayerNumber = "vornasilPlayer";
    static std::set<FlashOps*>& Live();
    QPointer<QWebEngineView> m_view;
    bool m_pageReady = false;
    QString m_url;
    int m_serial = 0;
    QString m_movieName;
    // The frame at which a player left to this control stands, when it is not m_frame.
    long m_playerFrame = -1;
#endif
    friend class FlashWidget;
};

class FlashWidget : public QWidget {
public:
    using QWidget::QWidget;
    FlashOps* ops = nullptr;
#ifdef VORNASIL_HAVE_WEBENGINE
    QPointer<QWebEngineView> view;
    QPointer<MousePane> pane;
#endif

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
#ifdef VORNASIL_HAVE_WEBENGINE
        if (view)
            view->setGeometry(rect());
        if (pane)
            pane->setGeometry(rect());
#endif
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (!ops || !ops->Loaded()) {
            p.fillRect(rect(), Qt::white);
            return;
        }
        QColor back = ColourOf(ops->Background());
        p.fillRect(rect(), back);
        // How far the movie has come, along the bottom edge.
        long frames = ops->Frames();
        if (frames > 0) {
            QColor bar = back.lightness() > 128 ? back.darker(180) : back.lighter(180);
            int w = (int)((long long)width() * (ops->Frame() + 1) / frames);
            p.fillRect(0, height() - 3, w, 3, bar);
        }
    }
};

FlashOps::FlashOps(FlashWidget* w) : m_widget(w)
{
    m_timer = new QTimer(w);
    m_timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_timer, &QTimer::timeout, w, [this] { Tick(); });
#ifdef VORNASIL_HAVE_WEBENGINE
    m_real = !g_standIn && !RufflePlayerFolder().empty() && PlayerServer::Get().Listening();
    if (m_real) {
        PrepareEngine();
        static int players = 0;
        auto* view = new QWebEngineView(w);
        view->setProperty(kPlayerNumber, ++players);
        view->setFocusPolicy(Qt::NoFocus);
        view->setContextMenuPolicy(Qt::NoContextMenu);
        view->page()->setBackgroundColor(Qt::white);
        w->pane = new MousePane(w);
        Hold(view);
        Live().insert(this);
        // The page is ready for whichever control holds the view by then.
        QObject::connect(view, &QWebEngineView::loadFinished, view, [view](bool) {
            for (FlashOps* ops : Live()) {
                if (ops->m_view == view) {
                    ops->m_pageReady = true;
                    ops->Show(false);
                }
            }
        });
        view->load(QUrl(PlayerServer::Get().Base() + "player.html"));
    }
#endif
}

#ifdef VORNASIL_HAVE_WEBENGINE
std::set<FlashOps*>& FlashOps::Live()
{
    static std::set<FlashOps*> live;
    return live;
}

// Puts the view into this control's widget, under the pane that takes the mouse.
void FlashOps::Hold(QWebEngineView* view)
{
    m_view = view;
    if (!m_widget || !view)
        return;
    view->setParent(m_widget);
    view->setGeometry(m_widget->rect());
    view->show();
    m_widget->view = view;
    if (m_widget->pane) {
        m_widget->pane->setGeometry(m_widget->rect());
        m_widget->pane->raise();
    }
}

// Swaps players with another control of this program that stopped the same movie at the
// frame; false when there is none.
bool FlashOps::TakePlayerStoppedAt(long frame)
{
    if (!m_real || !m_view)
        return false;
    for (FlashOps* other : Live()) {
        if (other == this || !other->StoppedOn(m_path) || other->m_frame != frame || other->m_url.isEmpty())
            continue;
        QWebEngineView* mine = m_view;
        Hold(other->m_view);
        other->Hold(mine);
        std::swap(m_pageReady, other->m_pageReady);
        std::swap(m_url, other->m_url);
        other->Show(false);
        return true;
    }
    return false;
}

// Leaves this control's stopped player to another control stopped on the same movie, whose
// own player goes instead.
void FlashOps::LeavePlayer()
{
    if (!StoppedOn(m_path) || m_url.isEmpty())
        return;
    for (FlashOps* heir : Live()) {
        if (!heir->StoppedOn(m_path))
            continue;
        QWebEngineView* old = heir->m_view;
        old->setParent(nullptr);
        old->deleteLater();
        heir->Hold(m_view);
        heir->m_pageReady = m_pageReady;
        heir->m_url = m_url;
        heir->m_playerFrame = m_frame;
        m_view = nullptr;
        return;
    }
}
#endif

FlashOps::~FlashOps()
{
    // A window destroyed while its movie plays gives its widget to the event loop to delete
    // later; the frame clock, the widget's child, must not tick into these operations
    // meanwhile.
    delete m_timer;
#ifdef VORNASIL_HAVE_WEBENGINE
    Live().erase(this);
    LeavePlayer();
    if (!m_movieName.isEmpty())
        PlayerServer::Get().DropMovie(m_movieName);
#endif
}

void FlashOps::Load(const CString& path)
{
    m_path = path;
    std::string bytes = ReadWhole(NativePath(path.str().c_str()));
    m_loaded = ReadSwfHeader(bytes, m_info);
    if (!m_loaded)
        m_info = SwfInfo();
    m_frame = 0;
#ifdef VORNASIL_HAVE_WEBENGINE
    m_playerFrame = -1;
    if (m_real) {
        if (!m_movieName.isEmpty())
            PlayerServer::Get().DropMovie(m_movieName);
        m_movieName.clear();
        if (m_loaded) {
            // A name of its own for each load, so the browser never shows an older one.
            m_movieName = QString("%1-%2.swf").arg((quintptr)this).arg(++m_serial);
            PlayerServer::Get().SetMovie(m_movieName, QByteArray(bytes.data(), (qsizetype)bytes.size()));
        }
    }
#endif
    m_playing = false;
    if (m_loaded)
        Play();
    Show(true);
}

void FlashOps::Play()
{
    if (!m_loaded || m_playing)
        return;
    m_playing = true;
    double rate = m_info.frameRate > 0.01 ? m_info.frameRate : 1.0;
    m_timer->start(std::max(1, (int)std::lround(1000.0 / rate)));
#ifdef VORNASIL_HAVE_WEBENGINE
    // A player left at another frame than this control's starts again from the first.
    bool elsewhere = m_playerFrame >= 0 && m_playerFrame != m_frame;
    m_playerFrame = -1;
    Show(elsewhere);
#else
    Show(false);
#endif
}

void FlashOps::Stop()
{
    m_playing = false;
    m_timer->stop();
    Show(false);
}

void FlashOps::Goto(long frame)
{
    if (!m_loaded)
        return;
    long last = std::max(0L, Frames() - 1);
    long to = std::min(std::max(frame, 0L), last);
    if (to == m_frame)
        return;
    m_frame = to;
#ifdef VORNASIL_HAVE_WEBENGINE
    bool atFrame = m_playerFrame == to;
    m_playerFrame = -1;
    if (atFrame || TakePlayerStoppedAt(to)) {
        Show(false);
        return;
    }
#endif
    Show(true);
}

void FlashOps::Tick()
{
    if (!m_playing || Frames() <= 0)
        return;
    // A movie starts again after its last frame.
    m_frame = (m_frame + 1) % Frames();
    if (m_widget)
        m_widget->update();
}

void FlashOps::Show(bool restart)
{
    if (m_widget)
        m_widget->update();
#ifdef VORNASIL_HAVE_WEBENGINE
    if (!m_real || !m_view)
        return;
    // Any other new position starts the movie again.
    if (restart && m_loaded)
        m_url = PlayerServer::Get().Base() + "movie/" + m_movieName + QString("?at=%1").arg(++m_serial);
    else if (!m_loaded)
        m_url.clear();
    if (!m_pageReady)
        return;
    QColor c = ColourOf(m_info.background);
    m_view->page()->runJavaScript(QString("window.vornasilShow && vornasilShow('%1', %2, '%3')")
                                      .arg(m_url, m_playing ? "true" : "false", c.name()));
#else
    (void)restart;
#endif
}

ControlParts MakeFlash(const DlgItem&, QWidget* parent)
{
    ControlParts parts;
    auto* w = new Bridge<FlashWidget>(parent);
    w->setFocusPolicy(Qt::NoFocus);
    w->setAttribute(Qt::WA_OpaquePaintEvent);
    auto ops = std::make_unique<FlashOps>(w);
    w->ops = ops.get();
    parts.widget = w;
    parts.ops = std::move(ops);
    parts.object = std::make_unique<CShockwaveFlash>();
    return parts;
}

// Programs that link this library get the control in their templates.
struct Registrar {
    Registrar() { SetFlashMaker(&MakeFlash); }
} g_registrar;

FlashOps* OpsOfFlash(const CWnd* w)
{
    return OpsOf<FlashOps>(w->m_hWnd);
}

} // namespace

void UseFlashStandIn(bool standIn)
{
    g_standIn = standIn;
}

std::string PlayerPageAddress()
{
#ifdef VORNASIL_HAVE_WEBENGINE
    if (PlayerServer::Get().Listening())
        return PlayerServer::Get().Base().toStdString();
#endif
    return std::string();
}

size_t PlayerPageHeldBytes()
{
#ifdef VORNASIL_HAVE_WEBENGINE
    return PlayerServer::Get().HeldBytes();
#else
    return 0;
#endif
}

std::string RufflePlayerFolder()
{
#ifdef VORNASIL_HAVE_WEBENGINE
    QByteArray kind = qgetenv("VORNASIL_FLASH_PLAYER");
    if (kind == "stand-in")
        return std::string();
    QByteArray dir = qgetenv("VORNASIL_RUFFLE_DIR");
    if (dir.isEmpty())
        dir = VORNASIL_RUFFLE_DEFAULT_DIR;
    if (QFile::exists(QString::fromLocal8Bit(dir) + "/ruffle.js"))
        return dir.toStdString();
#endif
    return std::string();
}

} // namespace platform

using namespace platform;

CShockwaveFlash::CShockwaveFlash()
{
    SetFlashMaker(&MakeFlash);
}

CShockwaveFlash::~CShockwaveFlash() = default;

BOOL CShockwaveFlash::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    (void)lpszWindowName;
    return CreateControlFor(this, Ctl::Flash, CLSID_SHOCKWAVE_FLASH, dwStyle, rect, pParentWnd, nID);
}

void CShockwaveFlash::LoadMovie(long layer, LPCTSTR url)
{
    FlashOps* ops = OpsOfFlash(this);
    if (ops && layer == 0)
        ops->Load(CString(url ? url : ""));
}

void CShockwaveFlash::Rewind()
{
    if (FlashOps* ops = OpsOfFlash(this))
        ops->Goto(0);
}

void CShockwaveFlash::Play()
{
    if (FlashOps* ops = OpsOfFlash(this))
        ops->Play();
}

void CShockwaveFlash::Stop()
{
    if (FlashOps* ops = OpsOfFlash(this))
        ops->Stop();
}

void CShockwaveFlash::GotoFrame(long frameNum)
{
    if (FlashOps* ops = OpsOfFlash(this))
        ops->Goto(frameNum);
}

long CShockwaveFlash::CurrentFrame()
{
    FlashOps* ops = OpsOfFlash(this);
    return ops ? ops->Frame() : 0;
}

long CShockwaveFlash::GetTotalFrames()
{
    FlashOps* ops = OpsOfFlash(this);
    return ops ? ops->Frames() : 0;
}

BOOL CShockwaveFlash::IsPlaying()
{
    FlashOps* ops = OpsOfFlash(this);
    return ops && ops->Playing();
}

CString CShockwaveFlash::GetMovie()
{
    FlashOps* ops = OpsOfFlash(this);
    return ops ? ops->Path() : CString();
}
