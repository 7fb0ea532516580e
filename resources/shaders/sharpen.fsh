// Sharpens by Zb with a 4-neighbour Laplacian (n is one texel).
precision mediump float;

varying vec2 m;

uniform sampler2D Nb;
uniform vec2 n;
uniform float Zb;
uniform vec4 S;

void main()
{
	vec4 c = texture2D(Nb, m);
	vec3 around = texture2D(Nb, m + vec2(n.x, 0.0)).rgb + texture2D(Nb, m - vec2(n.x, 0.0)).rgb
		+ texture2D(Nb, m + vec2(0.0, n.y)).rgb + texture2D(Nb, m - vec2(0.0, n.y)).rgb;
	gl_FragColor = vec4(clamp(c.rgb + Zb * (4.0 * c.rgb - around), 0.0, 1.0), c.a) * S;
}
