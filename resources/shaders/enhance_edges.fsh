// Enhances edges: the texture plus Zb times its difference from a 3 x 3 mean (n is one texel).
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec2 n;
uniform float Zb;
uniform vec4 S;

void main()
{
	vec4 c = texture2D(Nb, m);
	vec4 blur = vec4(0.0);
	for (int y = -1; y <= 1; y++)
		for (int x = -1; x <= 1; x++)
			blur += texture2D(Nb, m + vec2(float(x), float(y)) * n);
	blur /= 9.0;
	gl_FragColor = vec4(clamp(c.rgb + Zb * (c.rgb - blur.rgb), 0.0, 1.0), c.a) * S;
}
