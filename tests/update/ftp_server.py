"""A real FTP server on loopback for the updater tests (pyftpdlib).

usage: ftp_server.py ROOT USER PASSWORD PORTFILE LOGFILE
Listens on 127.0.0.1 on a free port, writes the port to PORTFILE once it listens, and appends one
line per event to LOGFILE: "connect", "login USER", "retr NAME OFFSET".
"""
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
import logging


def main():
    root, user, password, port_file, log_file = sys.argv[1:6]

    def log(line):
        with open(log_file, "a", encoding="utf-8") as f:
            f.write(line + "\n")

    class Handler(FTPHandler):
        def on_connect(self):
            log("connect")

        def on_login(self, username):
            log("login " + username)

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
