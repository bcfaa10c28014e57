"""A real FTP server on loopback for the updater tests (pyftpdlib).

usage: ftp_server.py ROOT USER PASSWORD PORTFILE LOGFILE [CERTFILE]
Listens on 127.0.0.1 on a free port, writes the port to PORTFILE once it listens, and appends one
line per event to LOGFILE: "connect", "login USER" (+ " tls" on a secured connection),
"retr NAME OFFSET". With CERTFILE the server offers TLS (not requiring it) with a self-signed
certificate for 127.0.0.1 that it writes to CERTFILE first; it secures the control connection
(login and commands) and keeps data in the clear, since pyftpdlib's TLS data channel does not
complete a handshake with current OpenSSL clients.
"""
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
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

    def log(line):
        with open(log_file, "a", encoding="utf-8") as f:
            f.write(line + "\n")

    class Handler(base):
        def on_connect(self):
            log("connect")

        def on_login(self, username):
            log("login " + username + (" tls" if getattr(self, "_ssl_established", False) else ""))

        def ftp_PROT(self, line):
            if cert_file:
                self.respond("534 Data protection not offered.")
            else:
                super().ftp_PROT(line)

        def ftp_RETR(self, file):
            log("retr %s %d" % (file.replace("\\", "/").split("/")[-1], self._restart_position))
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
