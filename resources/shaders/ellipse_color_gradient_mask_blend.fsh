// Shows the adjusted image tinted by S outside an ellipse (centre D, n = 1 / semi-axes).
precision mediump float;

varying vec2 m;
varying vec2 Lb;

uniform sampler2D Nb;
uniform sampler2D Qb;
uniform vec2 D;
uniform vec2 n;
uniform vec4 S;

float ellipseGradient(vec2 p)
{
	return clamp(length((p - D) * n), 0.0, 1.0);
}

void main()
{
	vec4 original = texture2D(Nb, m);
	vec4 adjusted = texture2D(Qb, Lb);
	adjusted.rgb *= S.rgb;
	float f = ellipseGradient(m);
	vec4 result = mix(original, adjusted, f);
	gl_FragColor = result;
}
