// Runs tavrolin once in a folder with piped answers and reports the wall time, the rows per
// second and the child's peak memory.
//   bench_run DIR EXE ANSWERS ROWS
// DIR is the working folder (with COMET.DAT, EARTHTRM.DAT, MESSIER.DAT), EXE the program,
// ANSWERS the text piped to its standard input, ROWS the number of positions the run computes
// (comets x dates x passes), used for the rate only. The program's console output is dropped.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv) {
    if (argc != 5) {
        std::fputs("usage: bench_run DIR EXE ANSWERS ROWS\n", stderr);
        return 2;
    }
    const char *dir = argv[1];
    const char *exe = argv[2];
    const char *answers = argv[3];
    const double rows = std::atof(argv[4]);

    int pipefd[2];
    if (pipe(pipefd) != 0) {
        std::perror("bench_run: pipe");
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("bench_run: fork");
        return 1;
    }
    if (pid == 0) {
        dup2(pipefd[0], 0);
        close(pipefd[0]);
        close(pipefd[1]);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1);
        if (chdir(dir) != 0) _exit(126);
        execl(exe, exe, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(pipefd[0]);
    // The answers are a few bytes: they fit the pipe, so the write cannot block.
    const ssize_t n = write(pipefd[1], answers, std::strlen(answers));
    close(pipefd[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (n < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_run: %s did not finish normally (status %d)\n", exe, status);
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const double wall = std::chrono::duration<double>(end - start).count();
    std::printf("wall %.3f s   %.0f positions/s   peak memory %ld KiB\n", wall, rows / wall,
                usage.ru_maxrss);
    return 0;
}
