"""A real FTP server on loopback for the updater tests (pyftpdlib).

usage: ftp_server.py ROOT USER PASSWORD PORTFILE LOGFILE [CERTFILE]
Listens on 127.0.0.1 on a free port, writes the port to PORTFILE once it listens, and appends one
line per event to LOGFILE: "connect", "login USER" (+ " tls" on a secured connection),
"retr NAME OFFSET" (+ " tls" when the data connection is protected). With CERTFILE the server
offers TLS (not requiring it) with a self-signed certificate for 127.0.0.1 that it writes to
CERTFILE first, for the control connection and, when the client asks ("PROT P"), for the data
connections.
"""
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer
import logging


def make_certificate(cert_file):
    from OpenSSL import crypto
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.set_version(2)
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(1)
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(3600 * 24)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1"),
                         crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE")])
    cert.sign(key, "sha256")
    with open(cert_file, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))


class DataHandler(TLS_DTPHandler):
    """A protected data connection whose client starts TLS as soon as it connects (curl does).

    pyftpdlib's data handler closes a connection that is readable before its transfer starts;
    during the TLS handshake that is the client's hello, so it stays open while the handshake runs.
    """

    def readable(self):
        if self._ssl_want_read or self._ssl_accepting:
            return True
        return self.receive if self._initialized else False


def main():
    root, user, password, port_file, log_file = sys.argv[1:6]
    cert_file = sys.argv[6] if len(sys.argv) > 6 else None
    base = FTPHandler
    if cert_file:
        make_certificate(cert_file)
        base = TLS_FTPHandler
        base.certfile = cert_file
        base.tls_control_required = False
        base.tls_data_required = False
        base.dtp_handler = DataHandler

    def log(line):
        with open(log_file, "a", encoding="utf-8") as f:
            f.write(line + "\n")

    class Handler(base):
        def on_connect(self):
            log("connect")

        def on_login(self, username):
            log("login " + username + (" tls" if getattr(self, "_ssl_established", False) else ""))

        def ftp_RETR(self, file):
            protected = " tls" if getattr(self, "_prot", False) else ""
            log("retr %s %d%s" % (file.replace("\\", "/").split("/")[-1], self._restart_position, protected))
            return super().ftp_RETR(file)

    logging.basicConfig(level=logging.WARNING)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elr")
    Handler.authorizer = authorizer
    Handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), Handler)
    port = server.socket.getsockname()[1]
    with open(port_file + ".tmp", "w") as f:
        f.write(str(port))
    import os
    os.replace(port_file + ".tmp", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
